import QtQuick
import Krv512qx

// Renames a profile: the field starts with its name; Confirm waits for a name that breaks no rule.
ModalDialog {
    id: dialog

    property ProfilePanelViewModel panel
    property int position: -1

    function openFor(row, name) {
        position = row
        nameBox.text = name
        nameBox.error = ""
        open()
        nameBox.focusField()
    }

    objectName: "renameProfileDialog"
    width: 460
    title: Tr.t("rename")
    confirmText: Tr.t("ok")
    confirmEnabled: nameBox.error.length === 0 && nameBox.text.length > 0
    closesOnConfirm: false
    onConfirmed: {
        nameBox.error = dialog.panel ? dialog.panel.rename(dialog.position, nameBox.text) : ""
        if (nameBox.error.length === 0) {
            dialog.answered = true
            dialog.close()
        }
    }

    ProfileNameField {
        id: nameBox

        width: parent.width
        showCounter: false
        maxLength: dialog.panel ? dialog.panel.maxNameLength : 20
        placeholderText: Tr.t("enterConfigName")
        onEdited: error = dialog.panel ? dialog.panel.renameNameError(dialog.position, text) : ""
        onAccepted: if (dialog.confirmEnabled) dialog.confirmed()
    }
}
