import QtQuick
import QtQuick.Controls

// A card that opens next to the element it belongs to and closes on a click elsewhere.
Popup {
    id: popover

    padding: 12
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 150
        }
    }

    background: Rectangle {
        radius: Theme.radius
        color: Theme.card
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.1)

        Shadow {
            z: -1
            anchors.fill: parent
            radius: Theme.radius
            spread: 10
            strength: 0.45
            offsetY: 4
        }
    }
}
