pragma Singleton
import QtQuick

QtObject {
    readonly property color background: "#211a31"
    readonly property color card: "#2b2d31"
    readonly property color line: "#aaaaaa"
    readonly property color accent: "#FF5019"
    readonly property color accentHover: "#FFA500"
    readonly property color text: "#f5f5f4"
    readonly property color brightText: "#f9fafb"
    readonly property color mutedText: "#d7dee3"
    readonly property color online: "#33c169"

    // The home screen's night sky until the star field's first frame.
    readonly property color nightTop: "#000428"
    readonly property color nightBottom: "#004e92"
    readonly property color deviceCard: Qt.rgba(1, 1, 1, 0.16)
    readonly property color deviceCardHover: Qt.rgba(75 / 255, 85 / 255, 99 / 255, 0.3)
    readonly property color glow: "#82d4ff"

    readonly property color success: "#2f9e63"
    readonly property color error: "#d64545"
    readonly property color info: "#3b7bd6"
    // Schemes a toast may take apart from its status.
    readonly property color blue: "#3182ce"
    // Confirm buttons of actions that cannot be undone.
    readonly property color danger: "#e53e3e"
    readonly property color dangerHover: "#c53030"

    readonly property int radius: 8
    readonly property int smallText: 14

    function statusColor(status) {
        return status === "success" ? success : status === "error" ? error : info
    }

    function schemeColor(scheme, status) {
        return scheme === "blue" ? blue : statusColor(status)
    }
}
