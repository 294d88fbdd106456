import QtQuick
import Krv512qx

// Asks before a profile is deleted, naming it.
ModalDialog {
    id: dialog

    property ProfilePanelViewModel panel
    property string profileId
    property string name

    function openFor(id, profileName) {
        profileId = id
        name = profileName
        open()
    }

    objectName: "deleteProfileDialog"
    width: 460
    title: Tr.t("delConfigFile")
    confirmText: Tr.t("delete")
    danger: true
    centred: true
    onConfirmed: if (dialog.panel) dialog.panel.remove(dialog.profileId, dialog.name)

    Text {
        width: parent.width
        bottomPadding: 8
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.StyledText
        text: Tr.t("sureDelPre") + "<b><font size=\"4\">" + dialog.escaped(dialog.name) + "</font></b>"
              + Tr.t("sureDelAfter")
        color: "white"
        font.pixelSize: 14
        Accessible.role: Accessible.StaticText
        Accessible.name: Tr.t("sureDelPre") + dialog.name + Tr.t("sureDelAfter")
    }

    // The name is the user's: shown as text, never read as markup.
    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;")
    }
}
