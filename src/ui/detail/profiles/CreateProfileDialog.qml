import QtQuick
import Krv512qx

// Names a new profile, a copy of the current one. The rules are checked as the name is typed and again on
// Confirm, against the list as stored then; an error keeps the dialog open. An error from an earlier opening
// shows until the next check.
ModalDialog {
    id: dialog

    property ProfilePanelViewModel panel

    function openEmpty() {
        nameBox.text = ""
        open()
        nameBox.focusField()
    }

    objectName: "createProfileDialog"
    width: 500
    title: Tr.t("createConfigName")
    confirmText: Tr.t("ok")
    centred: true
    buttonWidth: 120
    closesOnConfirm: false
    onConfirmed: {
        nameBox.error = dialog.panel ? dialog.panel.create(nameBox.text) : ""
        if (nameBox.error.length === 0) {
            dialog.answered = true
            dialog.close()
        }
    }

    Column {
        width: parent.width
        spacing: 16

        Text {
            width: parent.width
            text: Tr.t("createConfigTip")
            color: "white"
            font.pixelSize: 14
            lineHeight: 20
            lineHeightMode: Text.FixedHeight
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        ProfileNameField {
            id: nameBox

            width: parent.width
            maxLength: dialog.panel ? dialog.panel.maxNameLength : 20
            placeholderText: Tr.t("enterConfigName")
            onEdited: error = dialog.panel ? dialog.panel.createNameError(text) : ""
            onAccepted: dialog.confirmed()
        }
    }
}
