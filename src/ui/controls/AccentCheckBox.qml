import QtQuick
import QtQuick.Controls
import Krv512qx

// The theme's check box: the accent with a tick while checked. React to it in onToggled, which the mouse,
// Space and an assistive tool's toggle all reach.
CheckBox {
    id: control

    spacing: 10
    font.pixelSize: Theme.smallText
    Accessible.name: text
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
        implicitWidth: 18
        implicitHeight: 18
        radius: 4
        color: control.checked ? Theme.accent : "transparent"
        border.width: control.visualFocus ? 2 : 1
        border.color: control.checked || control.visualFocus ? Theme.accent : Qt.rgba(1, 1, 1, 0.5)

        CheckMark {
            visible: control.checked
            anchors.fill: parent
        }
    }

    contentItem: ControlLabel {
        button: control
    }
}
