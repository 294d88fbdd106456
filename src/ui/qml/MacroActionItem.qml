import QtQuick
import QtQuick.Controls
import Krv512qx

// One action of a macro: a key or mouse button with its press (down arrow) and release (up arrow), or a
// delay. A key or button takes the next key or click while capturing; a delay opens a field. Under the
// pointer or with the focus, a cross removes it and a plus at either side inserts before or after. Dragged
// on the chip onto another item, it takes that item's place. From the keyboard: the arrows go to the next
// or previous item, Delete removes, the menu key inserts after, Ctrl and an arrow move it.
Item {
    id: item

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
    // The body's chip that carries a dragged item; set as the item is made.
    property DragChip chip
    readonly property string caption: isDelay ? delay + " ms" : (isKey ? (label || code) : Tr.t(buttonKey)) + " " + (press ? "↓" : "↑")

    signal toggled(int index)
    signal removed(int index)
    signal keyCaptured(int index, int scanCode)
    signal buttonCaptured(int index, int button)
    signal delayTyped(int index, string text)
    signal inserted(int index, bool after, int kind)
    signal moved(int from, int to)

    objectName: "macroAction_" + index
    width: box.width + 32
    height: 96
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: caption
    Keys.onDeletePressed: item.removed(item.index)
    Keys.onMenuPressed: insertMenu.popupAfter(true)
    Keys.onPressed: event => {
        if (item.capturing && item.isKey) {
            item.capturing = false
            item.keyCaptured(item.index, event.nativeScanCode)
            event.accepted = true
        } else if (event.modifiers & Qt.ControlModifier && (event.key === Qt.Key_Left || event.key === Qt.Key_Right)) {
            item.moved(item.index, item.index + (event.key === Qt.Key_Left ? -1 : 1))
            event.accepted = true
        } else if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) {
            // The arrows go from item to item, as Tab and Shift+Tab do.
            const next = item.nextItemInFocusChain(event.key === Qt.Key_Right)
            if (next && next.objectName.startsWith("macroAction_"))
                next.forceActiveFocus()
            event.accepted = true
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            if (item.isDelay)
                delayField.open()
            else
                item.capturing = true
            event.accepted = true
        }
    }
    onActiveFocusChanged: if (!activeFocus && code.length > 0) capturing = false

    readonly property int buttonNumber: isButton && code.length > 0 ? Number(code) : -1
    readonly property string buttonKey: ["leftButton", "middleButton", "rightButton", "backward", "forward"][buttonNumber] ?? "leftButton"

    HoverHandler {
        id: hover
    }

    Rectangle {
        id: box

        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(64, content.implicitWidth + 20)
        height: 36
        radius: 6
        color: Qt.rgba(1, 1, 1, 0.04)
        border.width: item.capturing || item.activeFocus || dropTarget.containsDrag ? 2 : 1
        border.color: item.capturing || hover.hovered || item.activeFocus || dropTarget.containsDrag ? Theme.accent : (item.isDelay ? "white" : Theme.mutedText)

        Row {
            id: content

            anchors.centerIn: parent
            spacing: 6

            Text {
                visible: item.isKey
                anchors.verticalCenter: parent.verticalCenter
                text: item.label
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 12
                font.bold: true
            }

            MouseDrawing {
                visible: item.isButton
                anchors.verticalCenter: parent.verticalCenter
                marked: item.buttonNumber
            }

            Rectangle {
                // A clock face.
                visible: item.isDelay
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
                visible: item.isDelay && !delayField.visible
                anchors.verticalCenter: parent.verticalCenter
                text: item.delay + " ms"
                color: "white"
                font.pixelSize: 12
            }

            TextField {
                id: delayField

                function open() {
                    text = item.delay === 0 ? "" : String(item.delay)
                    visible = true
                    forceActiveFocus()
                    selectAll()
                }

                function finish() {
                    if (!visible)
                        return
                    visible = false
                    item.delayTyped(item.index, text)
                }

                objectName: "macroDelayField_" + item.index
                visible: item.isDelay && item.delay === 0
                anchors.verticalCenter: parent.verticalCenter
                width: 60
                height: 26
                color: "white"
                font.pixelSize: 12
                Accessible.role: Accessible.EditableText
                Accessible.name: "ms"
                onAccepted: finish()
                onActiveFocusChanged: if (!activeFocus) finish()

                background: Rectangle {
                    radius: 4
                    color: Qt.rgba(1, 1, 1, 0.08)
                }
            }
        }

        DragSource {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.MiddleButton | Qt.RightButton | Qt.BackButton | Qt.ForwardButton
            chip: item.chip
            // The list scrolls with the wheel and its bar; a drag that begins on an item moves the item.
            preventStealing: true
            payload: String(item.index)
            label: item.caption
            onPressed: mouse => {
                if (item.isButton && item.capturing) {
                    const numbers = {[Qt.LeftButton]: 0, [Qt.MiddleButton]: 1, [Qt.RightButton]: 2, [Qt.BackButton]: 3, [Qt.ForwardButton]: 4}
                    item.capturing = false
                    item.buttonCaptured(item.index, numbers[mouse.button] ?? 0)
                    taken = true
                    return
                }
                item.forceActiveFocus()
                if (mouse.button !== Qt.LeftButton)
                    taken = true
            }
            onChosen: {
                item.forceActiveFocus()
                if (item.isDelay)
                    delayField.open()
                else
                    item.capturing = true
            }
        }

        DropArea {
            id: dropTarget

            anchors.fill: parent
            anchors.margins: -8
            keys: ["macroAction"]
            onDropped: drop => {
                const from = Number((drop.source as DragChip).payload)
                if (from !== item.index)
                    item.moved(from, item.index)
            }
        }
    }

    // The press arrow under the box, the release arrow over it; a click switches the one for the other.
    Image {
        visible: !item.isDelay
        anchors.horizontalCenter: box.horizontalCenter
        anchors.top: box.bottom
        anchors.topMargin: 4
        width: 16
        height: 10
        source: item.press ? "qrc:/svgs/arrow_down_fill.svg" : "qrc:/svgs/arrow_down.svg"

        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            onClicked: item.toggled(item.index)
        }
    }

    Image {
        visible: !item.isDelay
        anchors.horizontalCenter: box.horizontalCenter
        anchors.bottom: box.top
        anchors.bottomMargin: 4
        width: 16
        height: 10
        source: !item.press ? "qrc:/svgs/arrow_up_fill.svg" : "qrc:/svgs/arrow_up.svg"

        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            onClicked: item.toggled(item.index)
        }
    }

    // Remove: a red circle with a cross at the box's top right.
    Rectangle {
        objectName: "macroRemove_" + item.index
        visible: item.active
        x: box.x + box.width - width / 2
        y: box.y - height / 2
        width: 16
        height: 16
        radius: 8
        color: Theme.danger
        property bool recordingIgnores: true
        Accessible.role: Accessible.Button
        Accessible.name: Tr.t("delete")
        Accessible.onPressAction: item.removed(item.index)

        Text {
            anchors.centerIn: parent
            text: "✕"
            color: "white"
            font.pixelSize: 9
        }

        MouseArea {
            anchors.fill: parent
            onClicked: item.removed(item.index)
        }
    }

    InsertButton {
        objectName: "macroInsertBefore_" + item.index
        text: Tr.t("insertBefore")
        visible: item.active
        x: box.x - 8 - width / 2
        anchors.verticalCenter: box.verticalCenter
        turned: insertMenu.visible && !insertMenu.after
        onClicked: insertMenu.popupAfter(false)
    }

    InsertButton {
        objectName: "macroInsertAfter_" + item.index
        text: Tr.t("insertAfter")
        visible: item.active
        x: box.x + box.width + 8 - width / 2
        anchors.verticalCenter: box.verticalCenter
        turned: insertMenu.visible && insertMenu.after
        onClicked: insertMenu.popupAfter(true)
    }

    // The insert menu, in the look of the profile menu; the arrows move between its entries.
    Popover {
        id: insertMenu

        property bool after: true

        function popupAfter(side) {
            after = side
            x = side ? box.x + box.width : box.x - width
            y = box.y + box.height + 4
            open()
            insertMouse.forceActiveFocus()
        }

        width: 200
        padding: 4
        focus: true

        // The entries' ids let the keyboard move between them; the style has no content item to defer.
        contentItem: Column { // qmllint disable deferred-property-id
            ProfileMenuItem {
                id: insertMouse

                objectName: "macroInsertMouse"
                width: parent.width
                text: Tr.t("insertMouseButton")
                onClicked: insertMenu.choose(MacroEditorViewModel.MouseButton)
                KeyNavigation.down: insertKey
            }

            ProfileMenuItem {
                id: insertKey

                objectName: "macroInsertKey"
                width: parent.width
                text: Tr.t("insertKeyboardKeys")
                onClicked: insertMenu.choose(MacroEditorViewModel.Key)
                KeyNavigation.up: insertMouse
                KeyNavigation.down: insertDelay
            }

            ProfileMenuItem {
                id: insertDelay

                objectName: "macroInsertDelay"
                width: parent.width
                text: Tr.t("insertDelayTime")
                onClicked: insertMenu.choose(MacroEditorViewModel.Delay)
                KeyNavigation.up: insertKey
            }
        }

        function choose(kind) {
            close()
            item.inserted(item.index, after, kind)
        }
    }
}
