import QtQuick
import QtQuick.Controls
import Krv512qx

// What a macro dialog shows over the window: the name field and Save, Reset and Exit above, the steps of a
// new macro or the editor body below. The dialog makes it anew for every macro it opens on.
Entrance {
    id: content

    // The dialog's view model, and whether the dialog has opened: the content rises then.
    property MacroEditorViewModel editor
    property bool opened: false

    signal leaveRequested

    objectName: "macroDialogContent"
    animeType: "footer"
    trigger: content.opened

    Item {
        id: header

        width: parent.width
        height: 40 + 32

        MacroNameField {
            objectName: "macroNameField"
            visible: content.editor !== null && content.editor.step === "editor"
            x: 40
            anchors.verticalCenter: parent.verticalCenter
            name: content.editor ? content.editor.name : ""
            enabled: content.editor !== null && !content.editor.recording
            onCommitted: text => content.editor.rename(text)
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 40
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            enabled: content.editor !== null && !content.editor.recording

            PrimaryButton {
                objectName: "macroSave"
                visible: content.editor !== null && content.editor.step === "editor"
                width: 100
                height: 40
                text: Tr.t("save")
                onClicked: content.editor.save()
            }

            OutlineButton {
                id: resetButton

                objectName: "macroReset"
                visible: content.editor !== null && content.editor.step === "editor"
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
                                    content.editor.reset()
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
                onClicked: content.leaveRequested()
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
            visible: content.editor !== null && content.editor.step === "name"
            editor: content.editor
        }

        MacroTypeStep {
            anchors.fill: parent
            visible: content.editor !== null && content.editor.step === "type"
            editor: content.editor
        }

        MacroEditorBody {
            anchors.fill: parent
            visible: content.editor !== null && content.editor.step === "editor"
            editor: content.editor
        }
    }
}
