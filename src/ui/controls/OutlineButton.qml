import QtQuick
import Krv512qx

// The theme's secondary button: white text in a thin white outline.
PressableButton {
    id: control

    Accessible.role: Accessible.Button
    Accessible.name: control.text
    hoverEnabled: true
    leftPadding: 12
    rightPadding: 12
    font.pixelSize: 16

    contentItem: Text {
        text: control.text
        font: control.font
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitHeight: 40
        radius: Theme.radius
        color: control.hovered ? Qt.rgba(1, 1, 1, 0.1) : "transparent"
        border.width: control.visualFocus ? 2 : 1
        border.color: control.visualFocus ? "white" : Qt.rgba(1, 1, 1, 0.35)
    }
}
