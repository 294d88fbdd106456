import QtQuick
import QtQuick.Controls
import Krv512qx

// The body of both macro dialogs: the type row and the standard delay, the action items, the record
// button, and how much of the mouse's macro memory the macros take.
Item {
    id: body

    property MacroEditorViewModel editor
    readonly property bool recording: editor !== null && editor.recording

    Column {
        anchors.fill: parent
        anchors.margins: 40
        spacing: 24

        Item {
            width: parent.width
            height: 40

            Row {
                objectName: "macroTypeRow"
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                enabled: !body.recording
                opacity: enabled ? 1 : 0.4

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.t("createType")
                    color: "white"
                    font.pixelSize: 14
                }

                Repeater {
                    model: body.editor ? body.editor.macroTypes : []

                    MacroTypeButton {
                        onChosen: value => body.editor.chooseType(value)
                    }
                }
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                enabled: !body.recording
                opacity: enabled ? 1 : 0.4

                AccentCheckBox {
                    objectName: "standardDelay"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.t("standardDelay")
                    checked: body.editor ? body.editor.standardDelayOn : true
                    onToggled: body.editor.standardDelayOn = checked
                }

                TextField {
                    objectName: "standardDelayValue"
                    visible: body.editor !== null && body.editor.standardDelayOn
                    anchors.verticalCenter: parent.verticalCenter
                    width: 56
                    height: 32
                    maximumLength: 5
                    text: body.editor ? body.editor.standardDelayText : ""
                    validator: RegularExpressionValidator {
                        regularExpression: /[0-9]*/
                    }
                    color: "white"
                    font.pixelSize: 14
                    horizontalAlignment: TextInput.AlignHCenter
                    Accessible.role: Accessible.EditableText
                    Accessible.name: Tr.t("standardDelay")
                    onTextEdited: body.editor.standardDelayText = text

                    background: Rectangle {
                        radius: 4
                        color: Qt.rgba(1, 1, 1, 0.06)
                        border.width: 1
                        border.color: parent.activeFocus ? Theme.accent : Qt.rgba(1, 1, 1, 0.3)
                    }
                }

                Text {
                    visible: body.editor !== null && !body.editor.standardDelayOn
                    anchors.verticalCenter: parent.verticalCenter
                    text: "50"
                    color: Theme.mutedText
                    font.pixelSize: 14
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "ms"
                    color: "white"
                    font.pixelSize: 14
                }
            }
        }

        ActionGrid {
            id: itemsArea

            objectName: "macroActions"
            // What the keyboard does to an item, told once for the list rather than by each of its items.
            Accessible.role: Accessible.List
            Accessible.name: Tr.t("recordMacro")
            Accessible.description: Tr.t("macroItemKeys")
            width: parent.width
            height: parent.height - y - recordRow.height - parent.spacing
            ScrollBar.vertical: ScrollBar {}
            chip: itemChip
            model: body.editor ? body.editor.actions : null
            // What is being recorded stays in sight, and the end it lands at is shown as the recording
            // starts: the jump to it (every item in sight made anew) belongs to the click, not to the
            // first key.
            onCountChanged: if (body.recording) positionViewAtEnd()

            Connections {
                target: body

                function onRecordingChanged() {
                    if (body.recording)
                        itemsArea.positionViewAtEnd()
                }
            }

            delegate: MacroActionItem {
                onToggled: index => body.editor.toggleEdge(index)
                onRemoved: index => {
                    // The keyboard's place stays: the item that takes the removed one's place has the focus.
                    const hadFocus = itemsArea.itemAtIndex(index)?.activeFocus ?? false
                    body.editor.remove(index)
                    if (hadFocus)
                        itemsArea.focusItem(Math.min(index, itemsArea.count - 1))
                }
                onKeyCaptured: (index, scanCode) => body.editor.captureKey(index, scanCode)
                onButtonCaptured: (index, button) => body.editor.captureMouseButton(index, button)
                onDelayTyped: (index, text) => body.editor.setDelay(index, text)
                onInserted: (index, after, kind) => {
                    body.editor.insert(index, after ? MacroEditorViewModel.After : MacroEditorViewModel.Before, kind)
                    // The new item waits for its key or button, or holds its delay field.
                    const added = after ? index + 1 : index
                    itemsArea.focusItem(added)
                    if (kind === MacroEditorViewModel.Delay)
                        (itemsArea.itemAtIndex(added) as MacroActionItem)?.openDelayField()
                }
                onMoved: (from, to) => {
                    body.editor.move(from, to)
                    itemsArea.focusItem(to)
                }
                onStepped: (index, offset) => itemsArea.focusItem(index + offset)
            }
        }

        // The record button stays where it is when recording starts, so that Pause is under the pointer that
        // pressed Record; what it counts and tells stands to its right.
        Item {
            id: recordRow

            width: parent.width
            height: 56

            PrimaryButton {
                id: recordButton

                objectName: "macroRecord"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 140
                height: 56
                danger: body.recording
                text: body.recording ? Tr.t("stopRecording")
                                     : itemsArea.count > 0 ? Tr.t("continueRecording") : Tr.t("startRecording")
                onClicked: body.recording ? body.editor.stopRecording() : body.editor.startRecording()
                Accessible.description: Tr.t("pauseKeyHint")
            }

            Row {
                anchors.left: recordButton.right
                anchors.leftMargin: 24
                anchors.verticalCenter: parent.verticalCenter
                spacing: 24

                Text {
                    objectName: "macroSpaceUsed"
                    text: body.editor ? body.editor.eventsUsed + " / " + body.editor.eventCapacity : ""
                    // Orange once nine tenths are taken, red past the limit, where Save is refused.
                    color: !body.editor ? Theme.mutedText
                         : body.editor.eventsUsed > body.editor.eventCapacity ? Theme.danger
                         : body.editor.eventsUsed * 10 >= body.editor.eventCapacity * 9 ? Theme.accentHover
                         : Theme.mutedText
                    font.pixelSize: 14
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                Text {
                    objectName: "pauseKeyHint"
                    visible: body.recording
                    text: Tr.t("pauseKeyHint")
                    color: Theme.mutedText
                    font.pixelSize: 14
                }
            }
        }
    }

    // Carries a dragged item over the list, above the items.
    DragChip {
        id: itemChip

        Drag.keys: ["macroAction"]
    }
}
