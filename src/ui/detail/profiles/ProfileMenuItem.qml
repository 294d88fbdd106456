import QtQuick
import Krv512qx

// An entry of a profile's menu: 12 px white text, highlighted under the pointer or the keyboard; a disabled
// one is drawn faint and takes nothing.
PressableButton {
    id: item

    Accessible.role: Accessible.MenuItem
    Accessible.name: item.text
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.4
    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    font.pixelSize: 12

    contentItem: Text {
        text: item.text
        font: item.font
        color: "white"
    }

    background: Rectangle {
        radius: 4
        color: item.enabled && (item.hovered || item.visualFocus) ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
    }

    HoverHandler {
        cursorShape: item.enabled ? Qt.PointingHandCursor : Qt.ForbiddenCursor
    }
}
