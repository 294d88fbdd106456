import QtQuick
import Krv512qx

// A new macro's second step: a card per macro type, with its name and what it does.
Item {
    id: step

    property MacroEditorViewModel editor

    Column {
        anchors.centerIn: parent
        spacing: 32

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Tr.t("selectMacroType")
            color: "white"
            font.pixelSize: 22
            font.bold: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 24

            Repeater {
                model: step.editor ? step.editor.macroTypes : []

                MacroTypeCard {
                    onChosen: value => step.editor.chooseType(value)
                }
            }
        }
    }
}
