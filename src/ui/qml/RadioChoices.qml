pragma ComponentBehavior: Bound
import QtQuick
import Krv512qx

// A row of radio buttons, one per choice ({value, text}), the one whose value is `current` chosen. Each
// button is named namePrefix + its value.
Row {
    id: row

    property var choices: []
    property int current: -1
    property string namePrefix
    signal chosen(int value)

    spacing: 16

    Repeater {
        model: row.choices

        AccentRadioButton {
            required property var modelData
            objectName: row.namePrefix + modelData.value
            text: modelData.text
            spacing: 8
            font.family: "Microsoft YaHei"
            font.pixelSize: 13
            checked: row.current === modelData.value
            onToggled: row.chosen(modelData.value)
        }
    }
}
