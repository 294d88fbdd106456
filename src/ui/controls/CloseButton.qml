import QtQuick
import Krv512qx

// The "×" that closes a toast or a dialog.
PressableButton {
    id: control

    implicitWidth: 28
    implicitHeight: 28
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: Tr.t("close")

    contentItem: Text {
        text: "×"
        color: "white"
        font.pixelSize: 20
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: Theme.radius / 2
        color: control.hovered || control.visualFocus ? Qt.rgba(1, 1, 1, 0.18) : "transparent"
        border.width: control.visualFocus ? 1 : 0
        border.color: "white"
    }
}
