import QtQuick
import QtQuick.Controls
import Krv512qx

// A macro dialog over the whole window, create or edit: its content (MacroDialogContent), the recorder's
// window filter and the question Exit asks before any save. While the editor records, every header control
// is shut and the window's keys and clicks go to the recorder.
Popup {
    id: dialog

    property MacroEditorViewModel editor
    // "Save and exit" was chosen: the dialog closes once the save has stored the macro.
    property bool leavingAfterSave: false

    // Opens on the view model the macro tab made; the dialog deletes it when it closes. None (the macro was
    // deleted meanwhile, which the tab has said) opens nothing.
    function openOn(model) {
        if (!model)
            return
        editor = model
        open()
    }

    function leave() {
        if (editor && editor.exitAsks())
            exitDialog.open()
        else
            close()
    }

    parent: Overlay.overlay
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    // One dark layer over the page, not the style's dimmer and a background on top of it: the software
    // renderer blends each layer over every part of the page it repaints, and the recording's frames
    // repaint the list at every key. The one layer lets as much of the page through as the two did.
    dim: false
    focus: true
    padding: 0
    closePolicy: Popup.NoAutoClose
    onClosed: {
        const closing = editor
        editor = null
        if (closing)
            closing.dismiss()
    }

    background: Rectangle {
        // Darker than the 90 % a blur would go with: Qt Quick 6.4 has no blur of its own, and the page behind
        // must not be readable through the editor. 2 % of the page shows, as through the style's 50 % dimmer
        // and a 96 % background.
        color: Qt.rgba(0, 0, 0, 0.98)
    }

    Connections {
        target: dialog.editor

        function onSaveFinished(stored) {
            if (!dialog.leavingAfterSave)
                return
            dialog.leavingAfterSave = false
            exitDialog.close()
            if (stored)
                dialog.close()
        }
    }

    MacroRecordingFilter {
        editor: dialog.editor
        window: dialog.parent ? dialog.parent.Window.window : null
    }

    // Made anew for every macro the dialog opens on, so that nothing of one (a name field left open, a name
    // typed and not taken) is left in the next.
    Loader {
        anchors.fill: parent
        active: dialog.editor !== null

        source: "MacroDialogContent.qml"
        onLoaded: {
            const content = item as MacroDialogContent
            content.editor = dialog.editor
            content.opened = Qt.binding(() => dialog.opened)
            content.leaveRequested.connect(dialog.leave)
        }
    }

    ModalDialog {
        id: exitDialog

        objectName: "macroExitDialog"
        width: 440
        title: Tr.t("tips")
        confirmText: Tr.t("saveExit")
        buttonWidth: 120
        centred: true
        closesOnConfirm: false
        onConfirmed: {
            dialog.leavingAfterSave = true
            dialog.editor.save()
        }

        Column {
            width: parent.width
            spacing: 16

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: Tr.t("isSave")
                color: "white"
                font.pixelSize: 14
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            OutlineButton {
                objectName: "macroDirectExit"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 160
                height: 36
                text: Tr.t("directExit")
                font.pixelSize: 14
                onClicked: {
                    exitDialog.close()
                    dialog.close()
                }
            }
        }
    }
}
