import QtQuick
import QtQuick.Controls
import Krv512qx

// One button on the mouse picture: its two leader lines and dot, and, where the layout draws one, its label.
// The label is chosen by a click or the keyboard, takes a dropped function, and, while its button does not
// do its factory function, offers to restore it beside it under the pointer or from the keyboard (Down).
Item {
    id: entry

    required property int buttonIndex
    required property string name
    required property bool selected
    required property bool atDefault
    required property bool labelled
    required property real keyX
    required property bool anchoredRight
    required property real keyTop
    required property real line1Left
    required property real line1Top
    required property real line1Width
    required property real line2Left
    required property real line2Top
    required property real line2Width
    required property real line2Rotate
    required property real dotLeft
    required property real dotTop

    readonly property color lineColor: selected ? Theme.accent : Theme.mutedText

    // byKeyboard: chosen with Enter or Space rather than the pointer.
    signal chosen(int index, bool byKeyboard)
    signal restoreRequested(int index)
    signal dropped(int index, string payload)

    // The keyboard's way back from the key settings panel.
    function takeFocus() {
        label.forceActiveFocus()
    }

    anchors.fill: parent

    Rectangle {
        x: entry.line1Left
        y: entry.line1Top
        width: entry.line1Width
        height: 1
        color: entry.lineColor
    }

    Rectangle {
        visible: entry.line2Width > 0
        x: entry.line2Left
        y: entry.line2Top
        width: entry.line2Width
        height: 1
        rotation: entry.line2Rotate
        color: entry.lineColor
    }

    Rectangle {
        x: entry.dotLeft
        y: entry.dotTop
        width: 12
        height: 12
        radius: 6
        color: entry.lineColor
    }

    Rectangle {
        id: label

        objectName: "keyLabel_" + entry.buttonIndex
        visible: entry.labelled
        x: entry.anchoredRight ? entry.width - entry.keyX - width : entry.keyX
        y: entry.keyTop
        width: caption.implicitWidth + 32
        height: 40
        radius: 8
        color: entry.selected ? Qt.rgba(1, 80 / 255, 25 / 255, 0.12) : "transparent"
        border.width: label.activeFocus || target.containsDrag ? 2 : 1
        border.color: entry.selected || label.activeFocus || target.containsDrag ? Theme.accent : Theme.mutedText
        activeFocusOnTab: entry.labelled
        Accessible.role: Accessible.Button
        Accessible.name: entry.name
        Accessible.selected: entry.selected
        Accessible.onPressAction: entry.chosen(entry.buttonIndex, true)
        Keys.onSpacePressed: entry.chosen(entry.buttonIndex, true)
        Keys.onReturnPressed: entry.chosen(entry.buttonIndex, true)
        Keys.onEnterPressed: entry.chosen(entry.buttonIndex, true)
        Keys.onDownPressed: restoreOffer.offer(true)
        onActiveFocusChanged: if (activeFocus) restoreOffer.offer(false)

        Text {
            id: caption

            anchors.centerIn: parent
            text: entry.name
            textFormat: Text.PlainText
            maximumLineCount: 1
            color: entry.selected ? Theme.accent : "white"
            font.pixelSize: 14
            font.bold: entry.selected
        }

        MouseArea {
            id: pointer

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: entry.chosen(entry.buttonIndex, false)
            onContainsMouseChanged: if (containsMouse) restoreOffer.offer(false)
        }

        DropArea {
            id: target

            anchors.fill: parent
            keys: ["keyCode"]
            // The key settings panel's drags carry their payload on the chip.
            onDropped: drop => {
                const chip = drop.source as DragChip
                if (!chip)
                    return
                entry.dropped(entry.buttonIndex, chip.payload)
                drop.acceptProposedAction()
            }
        }
    }

    Popover {
        id: restoreOffer

        // Opens only for a button that is not at default; from the keyboard it takes the focus.
        function offer(withFocus) {
            if (entry.atDefault || !entry.labelled)
                return
            focus = withFocus
            open()
            if (withFocus)
                restoreButton.forceActiveFocus()
        }

        readonly property bool pointerInside: pointer.containsMouse || offerHover.hovered

        // Beside the label on the picture's side, touching it, so that the pointer goes straight from the one
        // to the other and no other label is covered; a pointer that strays off for a moment keeps it open.
        x: entry.anchoredRight ? label.x + label.width - 1 : label.x - width + 1
        y: label.y + (label.height - height) / 2
        width: 120
        padding: 4
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        onPointerInsideChanged: if (pointerInside) leaving.stop(); else leaving.restart()
        onClosed: if (focus) label.forceActiveFocus()

        Timer {
            id: leaving

            interval: 300
            onTriggered: if (!restoreOffer.pointerInside && !restoreOffer.focus && !label.activeFocus) restoreOffer.close()
        }

        HoverHandler {
            id: offerHover
        }

        contentItem: ProfileMenuItem { // qmllint disable deferred-property-id
            id: restoreButton

            objectName: "restoreDefault_" + entry.buttonIndex
            text: Tr.t("restoreDefault")
            onClicked: {
                restoreOffer.close()
                entry.restoreRequested(entry.buttonIndex)
            }
        }
    }

    Connections {
        target: label

        function onActiveFocusChanged() {
            if (!label.activeFocus && !restoreOffer.focus)
                restoreOffer.close()
        }
    }
}
