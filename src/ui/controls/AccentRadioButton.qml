import QtQuick
import QtQuick.Controls
import Krv512qx

// The theme's radio button: an accent dot while chosen. React to it in onToggled, which the mouse, Space
// and an assistive tool's press all reach.
RadioButton {
    id: control

    spacing: 10
    font.pixelSize: Theme.smallText
    Accessible.name: text
    Accessible.onToggleAction: activate()
    Accessible.onPressAction: activate()

    // What a click does: choosing it again, or a disabled one, changes nothing.
    function activate() {
        if (checked || !enabled)
            return
        checked = true
        toggled()
    }

    indicator: Rectangle {
        x: control.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 18
        implicitHeight: 18
        radius: 9
        color: "transparent"
        border.width: control.visualFocus ? 2 : 1
        border.color: control.checked || control.visualFocus ? Theme.accent : Qt.rgba(1, 1, 1, 0.5)

        Rectangle {
            visible: control.checked
            anchors.centerIn: parent
            width: 10
            height: 10
            radius: 5
            color: Theme.accent
        }
    }

    contentItem: ControlLabel {
        button: control
    }
}
