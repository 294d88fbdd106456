import QtQuick
import Krv512qx

// One action of a macro: a key or mouse button with its press (down arrow) and release (up arrow), or a
// delay. A key or button takes the next key or click while capturing; a delay opens a field. Under the
// pointer or with the focus, a cross removes it and a plus at either side inserts before or after. Dragged
// on the chip onto another item, it takes that item's place. From the keyboard: the arrows go to the next
// or previous item, Delete removes, Insert (or Shift+F10, or the menu key) opens the insert menu after it,
// Ctrl and an arrow move it. A long macro has hundreds of these and a recording makes a row of them at a
// time, so each makes only what it shows: the face of its kind, the arrows of a key or button, the cross and
// the plusses while it is under the pointer or has the focus, the insert menu and the delay field when they
// open.
Item {
    id: entry

    required property int index
    required property int kind
    required property string code
    required property string label
    required property bool press
    required property int delay

    readonly property bool isKey: kind === 1
    readonly property bool isDelay: kind === 2
    readonly property bool isButton: kind === 3
    readonly property bool active: hover.hovered || activeFocus
    property bool capturing: !isDelay && code.length === 0
    // A delay not entered yet opens with its field.
    property bool editingDelay: isDelay && delay === 0
    readonly property DragChip chip: (GridView.view as ActionGrid)?.chip ?? null
    readonly property int buttonNumber: isButton && code.length > 0 ? Number(code) : -1
    readonly property string buttonKey: ["leftButton", "middleButton", "rightButton", "backward", "forward"][buttonNumber] ?? "leftButton"
    readonly property string caption: isDelay ? delay + " ms" : (isKey ? (label || code) : Tr.t(buttonKey)) + " " + (press ? "↓" : "↑")

    signal toggled(int index)
    signal removed(int index)
    signal keyCaptured(int index, int scanCode)
    // button: the Qt.MouseButton pressed.
    signal buttonCaptured(int index, int button)
    signal delayTyped(int index, string text)
    signal inserted(int index, bool after, int kind)
    signal moved(int from, int to)
    // The arrows: the item `offset` places away is to take the focus.
    signal stepped(int index, int offset)

    objectName: "macroAction_" + index
    width: 132
    height: 96
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: caption
    Keys.onDeletePressed: entry.removed(entry.index)
    Keys.onPressed: event => {
        if (entry.capturing && entry.isKey) {
            entry.capturing = false
            entry.keyCaptured(entry.index, event.nativeScanCode)
            event.accepted = true
        } else if (event.key === Qt.Key_Insert || event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && event.modifiers & Qt.ShiftModifier)) {
            entry.openInsertMenu(true)
            event.accepted = true
        } else if (event.modifiers & Qt.ControlModifier && (event.key === Qt.Key_Left || event.key === Qt.Key_Right)) {
            entry.moved(entry.index, entry.index + (event.key === Qt.Key_Left ? -1 : 1))
            event.accepted = true
        } else if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) {
            entry.stepped(entry.index, event.key === Qt.Key_Left ? -1 : 1)
            event.accepted = true
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            if (entry.isDelay)
                entry.openDelayField()
            else
                entry.capturing = true
            event.accepted = true
        }
    }

    function openDelayField() {
        editingDelay = true
        const field = delayEditor.item as DelayField
        field.text = delay === 0 ? "" : String(delay)
        field.forceActiveFocus()
        field.selectAll()
    }

    function openInsertMenu(after) {
        insertMenu.active = true
        const menu = insertMenu.item as ActionInsertMenu
        menu.after = after
        menu.openAt(after ? box.x + box.width : box.x - menu.menuWidth, box.y + box.height + 4)
    }
    onActiveFocusChanged: if (!activeFocus && code.length > 0) capturing = false

    HoverHandler {
        id: hover
    }

    Rectangle {
        id: box

        anchors.centerIn: parent
        width: Math.min(100, Math.max(64, content.implicitWidth + 20))
        height: 36
        radius: 6
        color: Qt.rgba(1, 1, 1, 0.04)
        border.width: entry.capturing || entry.activeFocus || dropTarget.containsDrag ? 2 : 1
        border.color: entry.capturing || hover.hovered || entry.activeFocus || dropTarget.containsDrag ? Theme.accent : (entry.isDelay ? "white" : Theme.mutedText)

        Row {
            id: content

            anchors.centerIn: parent
            spacing: 6

            Loader {
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: entry.isDelay ? delayFace : entry.isButton ? buttonFace : entry.isKey ? keyFace : null
            }

            Loader {
                id: delayEditor

                active: entry.editingDelay
                visible: active
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: delayField
            }
        }

        DragSource {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.MiddleButton | Qt.RightButton | Qt.BackButton | Qt.ForwardButton
            chip: entry.chip
            // The list scrolls with the wheel and its bar; a drag that begins on an item moves the item.
            preventStealing: true
            payload: String(entry.index)
            label: entry.caption
            onPressed: mouse => {
                if (entry.isButton && entry.capturing) {
                    entry.capturing = false
                    entry.buttonCaptured(entry.index, mouse.button)
                    taken = true
                    return
                }
                entry.forceActiveFocus()
                if (mouse.button !== Qt.LeftButton)
                    taken = true
            }
            onChosen: {
                entry.forceActiveFocus()
                if (entry.isDelay)
                    entry.openDelayField()
                else
                    entry.capturing = true
            }
        }

        DropArea {
            id: dropTarget

            anchors.fill: parent
            anchors.margins: -8
            keys: ["macroAction"]
            onDropped: drop => {
                const from = Number((drop.source as DragChip).payload)
                if (from !== entry.index)
                    entry.moved(from, entry.index)
            }
        }
    }

    // The press arrow under the box, the release arrow over it.
    Loader {
        active: !entry.isDelay
        x: box.x
        y: box.y - 14
        width: box.width
        height: box.height + 28
        sourceComponent: edgeArrows
    }

    Loader {
        active: entry.active
        anchors.fill: parent
        sourceComponent: controls
    }

    readonly property bool menuOpen: insertMenu.item !== null && (insertMenu.item as ActionInsertMenu).opened

    Loader {
        id: insertMenu

        active: false

        sourceComponent: ActionInsertMenu {
            onChosen: (after, kind) => entry.inserted(entry.index, after, kind)
        }
    }

    // What the loaders above make, each in this item's context, where the parts reach the item and its box.
    // (Qt 6.4's qmllint takes that for a component made elsewhere.)
    // qmllint disable unqualified

    Component {
        id: keyFace

        Text {
            width: Math.min(implicitWidth, 80)
            elide: Text.ElideRight
            text: entry.label
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 12
            font.bold: true
        }
    }

    Component {
        id: buttonFace

        MouseDrawing {
            objectName: "macroMouseDrawing"
            marked: entry.buttonNumber
        }
    }

    Component {
        id: delayFace

        Row {
            spacing: 6

            Rectangle {
                // A clock face: a picture, which a recording leaves out.
                readonly property bool recordingIgnores: true

                objectName: "macroClock"
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                radius: 7
                color: "transparent"
                border.width: 1.5
                border.color: "white"

                Rectangle {
                    x: 6.25
                    y: 3
                    width: 1.5
                    height: 4.5
                    color: "white"
                }
            }

            Text {
                visible: !entry.editingDelay
                anchors.verticalCenter: parent.verticalCenter
                text: entry.delay + " ms"
                color: "white"
                font.pixelSize: 12
            }
        }
    }

    Component {
        id: delayField

        DelayField {
            id: field

            objectName: "macroDelayField_" + entry.index
            onFinished: {
                if (!entry.editingDelay)
                    return
                // Read before the field goes with the edit.
                const text = field.text
                entry.editingDelay = false
                entry.delayTyped(entry.index, text)
            }
        }
    }

    // A click on either arrow switches the press for the release.
    Component {
        id: edgeArrows

        Item {
            EdgeArrow {
                objectName: "macroPressArrow"
                anchors.bottom: parent.bottom
                source: entry.press ? "qrc:/svgs/arrow_down_fill.svg" : "qrc:/svgs/arrow_down.svg"
                onClicked: entry.toggled(entry.index)
            }

            EdgeArrow {
                anchors.top: parent.top
                source: !entry.press ? "qrc:/svgs/arrow_up_fill.svg" : "qrc:/svgs/arrow_up.svg"
                onClicked: entry.toggled(entry.index)
            }
        }
    }

    Component {
        id: controls

        Item {
            // Remove: a red circle with a cross at the box's top right.
            Rectangle {
                // A click on it works the editor; a recording leaves it out.
                readonly property bool recordingIgnores: true

                objectName: "macroRemove_" + entry.index
                x: box.x + box.width - width / 2
                y: box.y - height / 2
                width: 16
                height: 16
                radius: 8
                color: Theme.danger
                Accessible.role: Accessible.Button
                Accessible.name: Tr.t("delete")
                Accessible.onPressAction: entry.removed(entry.index)

                Text {
                    anchors.centerIn: parent
                    text: "✕"
                    color: "white"
                    font.pixelSize: 9
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: entry.removed(entry.index)
                }
            }

            InsertButton {
                objectName: "macroInsertBefore_" + entry.index
                text: Tr.t("insertBefore")
                x: box.x - 8 - width / 2
                y: box.y + (box.height - height) / 2
                turned: entry.menuOpen && !(insertMenu.item as ActionInsertMenu).after
                onClicked: entry.openInsertMenu(false)
            }

            InsertButton {
                objectName: "macroInsertAfter_" + entry.index
                text: Tr.t("insertAfter")
                x: box.x + box.width + 8 - width / 2
                y: box.y + (box.height - height) / 2
                turned: entry.menuOpen && (insertMenu.item as ActionInsertMenu).after
                onClicked: entry.openInsertMenu(true)
            }
        }
    }

    // qmllint enable unqualified

    // One of the box's edge arrows, centred in a parent as wide as the box.
    component EdgeArrow: Image {
        id: arrow

        signal clicked

        anchors.horizontalCenter: parent.horizontalCenter
        width: 16
        height: 10

        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            onClicked: arrow.clicked()
        }
    }
}
