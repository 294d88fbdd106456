pragma Singleton
import QtQuick

QtObject {
    readonly property color background: "#211a31"
    readonly property color card: "#2b2d31"
    readonly property color line: "#aaaaaa"
    readonly property color accent: "#FF5019"
    readonly property color text: "#f5f5f4"
    readonly property color mutedText: "#d7dee3"
}
