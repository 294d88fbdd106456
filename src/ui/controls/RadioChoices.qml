pragma ComponentBehavior: Bound
import QtQuick
import Krv512qx

// A row of radio buttons, one per choice ({value, text}), the one whose value is `current` chosen; where
// the row is too narrow they go on to a second line. Each button is named namePrefix + its value; a screen
// reader hears the row as a group named by its title.
Flow {
    id: row

    property string title
    property var choices: []
    property int current: -1
    property string namePrefix
    signal chosen(int value)

    width: parent ? parent.width : implicitWidth
    spacing: 16
    Accessible.role: Accessible.Grouping
    Accessible.name: title

    Repeater {
        model: row.choices

        AccentRadioButton {
            required property var modelData
            objectName: row.namePrefix + modelData.value
            text: modelData.text
            Accessible.role: Accessible.RadioButton
            Accessible.name: text
            spacing: 8
            font.pixelSize: 13
            checked: row.current === modelData.value
            onToggled: row.chosen(modelData.value)
        }
    }
}
