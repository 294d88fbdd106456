import QtQuick
import QtQuick.Controls

// The inline field of a delay item: Enter, or leaving it, ends the edit.
TextField {
    signal finished

    width: 60
    height: 26
    color: "white"
    font.pixelSize: 12
    Accessible.role: Accessible.EditableText
    Accessible.name: "ms"
    onAccepted: finished()
    onActiveFocusChanged: if (!activeFocus) finished()

    background: Rectangle {
        radius: 4
        color: Qt.rgba(1, 1, 1, 0.08)
    }
}
