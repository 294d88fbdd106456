import QtQuick
import Krv512qx

// A new macro's first step: its name, taken with Enter; an empty name keeps the step.
Item {
    id: step

    property MacroEditorViewModel editor

    onVisibleChanged: if (visible) nameField.focusField()

    Column {
        anchors.centerIn: parent
        width: 480
        spacing: 16

        ProfileNameField {
            id: nameField

            width: parent.width
            placeholderText: Tr.t("macroName")
            onAccepted: step.editor.takeName(nameField.text)
            Component.onCompleted: if (step.visible) nameField.focusField()
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Tr.t("pleaseEnter")
            color: Theme.mutedText
            font.pixelSize: 14
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
