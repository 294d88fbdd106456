pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Krv512qx

// The two selectable languages. Their labels are the languages' own names in every language.
Column {
    id: choices

    readonly property var languages: [{label: "简体中文", value: "zh_CN"}, {label: "English", value: "en_US"}]

    // A language was chosen, the one in use too.
    signal chosen

    // The keyboard starts at the language in use.
    function focusChosen() {
        for (let i = 0; i < choiceList.count; ++i) {
            const choice = choiceList.itemAt(i) as RadioDelegate
            if (choice.checked) {
                choice.forceActiveFocus()
                return
            }
        }
    }

    function focusAt(index) {
        const choice = choiceList.itemAt(index)
        if (choice)
            choice.forceActiveFocus(Qt.TabFocusReason)
    }

    Repeater {
        id: choiceList

        model: choices.languages

        RadioDelegate {
            id: choice

            required property var modelData
            required property int index
            objectName: "language_" + modelData.value
            width: 112
            height: 34
            leftPadding: 10
            text: modelData.label
            checked: I18n.lang === modelData.value
            font.pixelSize: 14

            function choose() {
                I18n.changeLanguage(modelData.value)
                choices.chosen()
            }

            onClicked: choose()
            Accessible.name: text
            Accessible.onPressAction: choose()
            Accessible.onToggleAction: choose()
            Keys.onReturnPressed: choose()
            Keys.onEnterPressed: choose()
            Keys.onUpPressed: choices.focusAt(index - 1)
            Keys.onDownPressed: choices.focusAt(index + 1)

            // The theme's radio: an accent ring, filled with a white dot when chosen.
            indicator: Rectangle {
                x: choice.leftPadding
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                radius: 8
                color: choice.checked ? Theme.accent : "white"
                border.width: 1.5
                border.color: Theme.accent

                Rectangle {
                    anchors.centerIn: parent
                    visible: choice.checked
                    width: 6
                    height: 6
                    radius: 3
                    color: "white"
                }
            }

            contentItem: Text {
                leftPadding: 16 + 8
                text: choice.text
                font: choice.font
                color: "#1A202C"
                verticalAlignment: Text.AlignVCenter
            }

            background: Rectangle {
                radius: 4
                color: choice.hovered || choice.activeFocus ? "#f1f1f3" : "white"
                border.width: choice.visualFocus ? 2 : 0
                border.color: Theme.accent
            }
        }
    }
}
