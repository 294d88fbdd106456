import QtQuick
import QtQuick.Controls
import Krv512qx

// A macro type in the editor's type row: its icon, in the accent colour while it is the macro's type.
PressableButton {
    id: control

    required property var modelData
    readonly property int value: modelData.value
    readonly property bool selected: modelData.selected

    signal chosen(int value)

    objectName: "macroTypeButton_" + value
    width: 36
    height: 36
    padding: 0
    hoverEnabled: true
    text: Tr.t(modelData.name)
    Accessible.role: Accessible.Button
    Accessible.checkable: true
    Accessible.checked: selected
    ToolTip.visible: hovered
    ToolTip.text: text
    onClicked: control.chosen(control.value)

    contentItem: Item {
        MacroTypeIcon {
            anchors.centerIn: parent
            size: 22
            type: control.value
            color: control.selected ? Theme.accent : "white"
        }
    }

    background: Rectangle {
        radius: 6
        color: control.hovered ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.accent
    }
}
