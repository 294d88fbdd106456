pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Krv512qx

// The theme's slider. `value` follows the handle while it is dragged; committed() gives the value the
// pointer let go at, for changes that cost a write. Its keys go to keyPressed, which moves it by the view
// model's steps and answers whether it took the key; keysSettled() tells that the keyboard has left it.
// Optional marks label values under the track.
Slider {
    id: control

    // The accessible name, as the visible label beside the slider says it.
    property string label
    // Values to mark under the track, each {value, text}.
    property var marks: []
    // (key) => bool: the view model's steps for the arrows, Page Up and Down, Home and End.
    property var keyPressed: null

    signal committed(real value)
    signal keysSettled

    live: true
    Accessible.name: label
    onPressedChanged: if (!pressed)
                          committed(value)
    onActiveFocusChanged: if (!activeFocus)
                              keysSettled()
    Keys.onPressed: event => event.accepted = control.keyPressed !== null && control.keyPressed(event.key)

    function positionOf(markValue) {
        return leftPadding + (markValue - from) / (to - from) * availableWidth
    }

    implicitHeight: 28 + (marks.length > 0 ? 22 : 0)

    background: Item {
        x: control.leftPadding
        y: control.topPadding + 14 - 2
        width: control.availableWidth
        height: 4

        Rectangle {
            anchors.fill: parent
            radius: 2
            color: Qt.rgba(1, 1, 1, 0.2)
        }

        Rectangle {
            width: control.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: Theme.accent
        }

        // Each mark's label, centred under its tick on the track.
        Repeater {
            model: control.marks

            Text {
                required property var modelData

                x: control.positionOf(modelData.value) - control.leftPadding - width / 2
                y: 18
                text: modelData.text
                color: Theme.mutedText
                font.pixelSize: 11

                Rectangle {
                    x: parent.width / 2 - 1
                    y: -8
                    width: 2
                    height: 6
                    color: Qt.rgba(1, 1, 1, 0.5)
                }
            }
        }
    }

    handle: Rectangle {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + 14 - height / 2
        implicitWidth: 18
        implicitHeight: 18
        radius: 9
        color: control.pressed ? Theme.accentHover : "white"
        border.width: control.visualFocus ? 3 : 2
        border.color: Theme.accent
    }
}
