import QtQuick

// Cable or receiver, by the session's connection mode.
Row {
    property bool wired: false

    spacing: 6

    Image {
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        sourceSize.width: 48
        sourceSize.height: 48
        source: parent.wired ? "qrc:/svgs/mode_usb.svg" : "qrc:/svgs/mode_dongle.svg"
    }

    Text {
        objectName: "connectionMode"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        anchors.verticalCenter: parent.verticalCenter
        text: parent.wired ? Tr.t("wiredConnect") : Tr.t("2.4GConnect")
        color: "white"
        font.pixelSize: Theme.smallText
        font.weight: Font.Medium
    }
}
