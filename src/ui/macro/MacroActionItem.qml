import QtQuick
import Krv512qx

// One action of a macro: a key or mouse button with its press (down arrow) and release (up arrow), or a
// delay. A key or button takes the next key or click while capturing; a delay opens a field. Under the
// pointer or with the focus, a cross removes it and a plus at either side inserts before or after. Dragged
// on the chip onto another item, it takes that item's place. From the keyboard: the arrows go to the next
// or previous item, Delete removes, Insert (or Shift+F10, or the menu key) opens the insert menu after it,
// Ctrl and an arrow move it. A long macro has hundreds of these, so the insert menu and the delay field are
// made only when they open.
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

            Text {
                visible: entry.isKey
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 80)
                elide: Text.ElideRight
                text: entry.label
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 12
                font.bold: true
            }

            MouseDrawing {
                objectName: "macroMouseDrawing"
                visible: entry.isButton
                anchors.verticalCenter: parent.verticalCenter
                marked: entry.buttonNumber
            }

            Rectangle {
                // A clock face: a picture, which a recording leaves out.
                readonly property bool recordingIgnores: true

                objectName: "macroClock"
                visible: entry.isDelay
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
                visible: entry.isDelay && !entry.editingDelay
                anchors.verticalCenter: parent.verticalCenter
                text: entry.delay + " ms"
                color: "white"
                font.pixelSize: 12
            }

            Loader {
                id: delayEditor

                active: entry.editingDelay
                visible: active
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: DelayField {}
            }

            Binding {
                target: delayEditor.item
                property: "objectName"
                value: "macroDelayField_" + entry.index
                when: delayEditor.item !== null
            }

            Connections {
                target: delayEditor.item as DelayField

                function onFinished() {
                    if (!entry.editingDelay)
                        return
                    // Read before the field goes with the edit.
                    const text = (delayEditor.item as DelayField).text
                    entry.editingDelay = false
                    entry.delayTyped(entry.index, text)
                }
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

    // The press arrow under the box, the release arrow over it; a click switches the one for the other.
    Image {
        objectName: "macroPressArrow"
        visible: !entry.isDelay
        anchors.horizontalCenter: box.horizontalCenter
        anchors.top: box.bottom
        anchors.topMargin: 4
        width: 16
        height: 10
        source: entry.press ? "qrc:/svgs/arrow_down_fill.svg" : "qrc:/svgs/arrow_down.svg"

        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            onClicked: entry.toggled(entry.index)
        }
    }

    Image {
        visible: !entry.isDelay
        anchors.horizontalCenter: box.horizontalCenter
        anchors.bottom: box.top
        anchors.bottomMargin: 4
        width: 16
        height: 10
        source: !entry.press ? "qrc:/svgs/arrow_up_fill.svg" : "qrc:/svgs/arrow_up.svg"

        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            onClicked: entry.toggled(entry.index)
        }
    }

    // Remove: a red circle with a cross at the box's top right.
    Rectangle {
        objectName: "macroRemove_" + entry.index
        visible: entry.active
        x: box.x + box.width - width / 2
        y: box.y - height / 2
        width: 16
        height: 16
        radius: 8
        color: Theme.danger
        property bool recordingIgnores: true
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
        visible: entry.active
        x: box.x - 8 - width / 2
        anchors.verticalCenter: box.verticalCenter
        turned: entry.menuOpen && !(insertMenu.item as ActionInsertMenu).after
        onClicked: entry.openInsertMenu(false)
    }

    InsertButton {
        objectName: "macroInsertAfter_" + entry.index
        text: Tr.t("insertAfter")
        visible: entry.active
        x: box.x + box.width + 8 - width / 2
        anchors.verticalCenter: box.verticalCenter
        turned: entry.menuOpen && (insertMenu.item as ActionInsertMenu).after
        onClicked: entry.openInsertMenu(true)
    }

    readonly property bool menuOpen: insertMenu.item !== null && (insertMenu.item as ActionInsertMenu).opened

    Loader {
        id: insertMenu

        active: false

        sourceComponent: ActionInsertMenu {
            onChosen: (after, kind) => entry.inserted(entry.index, after, kind)
        }
    }
}
