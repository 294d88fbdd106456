import QtQuick
import Krv512qx

// A small square button that shows only a picture; its text names it for assistive tools.
PressableButton {
    id: control

    property Component picture

    width: 28
    height: 28
    padding: 0
    hoverEnabled: true
    opacity: enabled ? 1 : 0.35
    Accessible.role: Accessible.Button

    contentItem: Item {
        Loader {
            anchors.centerIn: parent
            sourceComponent: control.picture
        }
    }

    background: Rectangle {
        radius: 6
        color: control.hovered ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.accent
    }
}
