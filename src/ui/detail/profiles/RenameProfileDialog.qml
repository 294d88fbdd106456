import QtQuick
import Krv512qx

// Renames a profile: the field starts with its name; Confirm waits for a name that breaks no rule.
ModalDialog {
    id: dialog

    property ProfilePanelViewModel panel
    property string profileId
    // The name the profile had when the dialog opened: with the id, it names the profile.
    property string profileName

    function openFor(id, name) {
        profileId = id
        profileName = name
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
        nameBox.error = dialog.panel ? dialog.panel.rename(dialog.profileId, dialog.profileName, nameBox.text) : ""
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
        onEdited: error = dialog.panel ? dialog.panel.renameNameError(dialog.profileId, dialog.profileName, text) : ""
        onAccepted: if (dialog.confirmEnabled) dialog.confirmed()
    }
}
