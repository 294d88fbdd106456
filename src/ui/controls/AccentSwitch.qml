import QtQuick
import QtQuick.Controls

// The theme's switch: its track takes the accent while on.
Switch {
    id: control

    spacing: 10
    font.pixelSize: 13

    Accessible.name: control.text
    // Qt's own toggle action flips the state without telling the handlers that a click would.
    Accessible.onToggleAction: activate()
    Accessible.onPressAction: activate()

    // What a click does; a disabled one takes none.
    function activate() {
        if (!enabled)
            return
        toggle()
        toggled()
    }

    indicator: Rectangle {
        x: control.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 36
        implicitHeight: 20
        radius: 10
        color: control.checked ? Theme.accent : Qt.rgba(1, 1, 1, 0.2)

        Behavior on color {
            ColorAnimation {
                duration: 150
            }
        }

        Rectangle {
            x: control.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            radius: 8
            color: "white"

            Behavior on x {
                NumberAnimation {
                    duration: 150
                }
            }
        }
    }

    contentItem: ControlLabel {
        button: control
    }
}
