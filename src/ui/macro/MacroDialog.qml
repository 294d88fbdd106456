import QtQuick
import QtQuick.Controls
import Krv512qx

// A macro dialog over the whole window, create or edit: the name field and Save, Reset and Exit above,
// the steps of a new macro or the editor body below. While the editor records, every header control is
// shut and the window's keys and clicks go to the recorder. Exit before any save asks whether to save.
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
        // must not be readable through the editor.
        color: Qt.rgba(0, 0, 0, 0.96)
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

    Entrance {
        id: content

        objectName: "macroDialogContent"
        animeType: "footer"
        trigger: dialog.opened
        anchors.fill: parent

        Item {
            id: header

            width: parent.width
            height: 40 + 32

            MacroNameField {
                objectName: "macroNameField"
                visible: dialog.editor !== null && dialog.editor.step === "editor"
                x: 40
                anchors.verticalCenter: parent.verticalCenter
                name: dialog.editor ? dialog.editor.name : ""
                enabled: dialog.editor !== null && !dialog.editor.recording
                onCommitted: text => dialog.editor.rename(text)
            }

            Row {
                anchors.right: parent.right
                anchors.rightMargin: 40
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                enabled: dialog.editor !== null && !dialog.editor.recording

                PrimaryButton {
                    objectName: "macroSave"
                    visible: dialog.editor !== null && dialog.editor.step === "editor"
                    width: 100
                    height: 40
                    text: Tr.t("save")
                    onClicked: dialog.editor.save()
                }

                OutlineButton {
                    id: resetButton

                    objectName: "macroReset"
                    visible: dialog.editor !== null && dialog.editor.step === "editor"
                    width: 100
                    height: 40
                    text: Tr.t("reset")
                    onClicked: resetOffer.open()

                    Popover {
                        id: resetOffer

                        objectName: "macroResetOffer"
                        y: resetButton.height + 8
                        x: resetButton.width - width
                        width: 280
                        focus: true

                        contentItem: Column {
                            spacing: 12

                            Text {
                                width: resetOffer.availableWidth
                                text: Tr.t("resetMarco")
                                wrapMode: Text.Wrap
                                color: "white"
                                font.pixelSize: 14
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }

                            Row {
                                anchors.right: parent.right
                                spacing: 8

                                OutlineButton {
                                    height: 32
                                    text: Tr.t("cancel")
                                    font.pixelSize: 14
                                    onClicked: resetOffer.close()
                                }

                                PrimaryButton {
                                    objectName: "macroResetConfirm"
                                    height: 32
                                    text: Tr.t("reset")
                                    font.pixelSize: 14
                                    danger: true
                                    onClicked: {
                                        resetOffer.close()
                                        dialog.editor.reset()
                                    }
                                }
                            }
                        }
                    }
                }

                OutlineButton {
                    objectName: "macroExit"
                    width: 120
                    height: 40
                    text: Tr.t("exitMacro")
                    onClicked: dialog.leave()
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: "#eeeeee"
                opacity: 0.3
            }
        }

        Item {
            y: header.height
            width: parent.width
            height: parent.height - y

            MacroNameStep {
                anchors.fill: parent
                visible: dialog.editor !== null && dialog.editor.step === "name"
                editor: dialog.editor
            }

            MacroTypeStep {
                anchors.fill: parent
                visible: dialog.editor !== null && dialog.editor.step === "type"
                editor: dialog.editor
            }

            MacroEditorBody {
                anchors.fill: parent
                visible: dialog.editor !== null && dialog.editor.step === "editor"
                editor: dialog.editor
            }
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
