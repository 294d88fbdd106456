import QtQuick
import Krv512qx

// The theme's primary button: white text on the accent, orange under the pointer, or red for an action
// that cannot be undone. While busy it shows a spinner and takes no clicks.
PressableButton {
    id: control

    property bool busy: false
    property bool danger: false
    // Drawn left of the text.
    property Component iconComponent: null

    Accessible.role: Accessible.Button
    Accessible.name: control.text
    hoverEnabled: true
    leftPadding: 12
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    font.pixelSize: 16
    font.weight: Font.Medium

    contentItem: ButtonLabel {
        text: control.text
        font: control.font
        icon: control.busy ? spinner : control.iconComponent
    }

    background: Rectangle {
        implicitHeight: 40
        radius: Theme.radius
        color: control.danger ? (control.hovered && !control.busy ? Theme.dangerHover : Theme.danger)
                              : (control.hovered && !control.busy ? Theme.accentHover : Theme.accent)
        border.width: control.visualFocus ? 2 : 0
        border.color: "white"

        Behavior on color {
            ColorAnimation {
                duration: 300
            }
        }
    }

    Component {
        id: spinner

        Item {
            width: 18
            height: 18

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: Qt.rgba(1, 1, 1, 0.35)
            }

            // A quarter of the ring, turning.
            Item {
                clip: true
                width: 9
                height: 9

                Rectangle {
                    width: 18
                    height: 18
                    radius: 9
                    color: "transparent"
                    border.width: 2
                    border.color: "white"
                }
            }

            RotationAnimator on rotation {
                from: 0
                to: 360
                duration: 800
                loops: Animation.Infinite
            }
        }
    }
}
