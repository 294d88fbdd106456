import QtQuick
import QtQuick.Controls
import QtTest
import Krv512qx
import KrvTest

// What a screen holds, on the theme's background, driven as a user drives it.
Rectangle {
    id: root

    width: 900
    height: 640
    color: Theme.background

    Column {
        x: 24
        y: 200
        spacing: 14

        AccentRadioButton {
            id: cable

            text: "Cable"
            checked: true
        }

        AccentRadioButton {
            id: receiver

            text: "Receiver"
        }

        AccentCheckBox {
            id: remember

            text: "Remember"
        }

        AccentSwitch {
            id: plugged

            text: "Plugged in"
        }

        AccentSlider {
            id: slider

            width: 320
            from: 0
            to: 10
            stepSize: 1
            snapMode: Slider.SnapAlways
            value: 4
            label: "Sleep time"
            marks: [{value: 0, text: "0"}, {value: 5, text: "5"}, {value: 10, text: "10"}]
        }

        NumberField {
            id: dpi

            from: 50
            to: 12000
            value: 800
            label: "DPI value"
            onCommitted: typed => value = typed
        }

        PrimaryButton {
            id: opener

            text: "Delete"
            onClicked: dialog.open()
        }
    }

    ToastHost {
        id: host

        anchors.fill: parent
    }

    ModalDialog {
        id: dialog

        title: "Delete config file"
        confirmText: "Delete"
        danger: true
        picture: "qrc:/products/mouse_k512.png"

        Text {
            width: parent.width
            text: "It cannot be restored."
            color: "white"
        }
    }

    SignalSpy {
        id: radioToggled

        target: receiver
        signalName: "toggled"
    }

    SignalSpy {
        id: checkToggled

        target: remember
        signalName: "toggled"
    }

    SignalSpy {
        id: switchToggled

        target: plugged
        signalName: "toggled"
    }

    SignalSpy {
        id: sliderCommitted

        target: slider
        signalName: "committed"
    }

    SignalSpy {
        id: dpiCommitted

        target: dpi
        signalName: "committed"
    }

    SignalSpy {
        id: confirmed

        target: dialog
        signalName: "confirmed"
    }

    SignalSpy {
        id: cancelled

        target: dialog
        signalName: "cancelled"
    }

    TestCase {
        name: "ThemedControls"
        when: windowShown

        function slotOf(id, placement) {
            return findChild(findChild(host, "toasts_" + (placement || "top")), "toast_" + id)
        }

        function init() {
            for (const spy of [radioToggled, checkToggled, switchToggled, sliderCommitted, dpiCommitted, confirmed, cancelled])
                spy.clear()
        }

        function test_toast_data() {
            return [{
                    "tag": "a notice at the bottom right in the blue scheme",
                    "description": {
                        "title": "dpi_updated",
                        "description": "dpi_and_reportrate",
                        "values": {"valueLevel": "2\n", "value": "1600\n", "rate": 1000},
                        "status": "success",
                        "scheme": "blue",
                        "placement": "bottomRight",
                        "checkMark": true,
                        "delay": 150,
                        "duration": "long"
                    },
                    "tint": Theme.blue,
                    "closable": true,
                    "checkMark": true,
                    "text": "1600\n"
                }, {
                    "tag": "a refusal kept below the header, not closable",
                    "description": {
                        "title": "noAllowDel",
                        "status": "error",
                        "closable": false,
                        "topOffset": 60
                    },
                    "tint": Theme.error,
                    "closable": false,
                    "checkMark": false,
                    "top": 16 + 60
                }]
        }

        function test_toast(data) {
            const id = Toasts.show(data.description)
            const placement = data.description.placement
            if (data.description.delay)
                compare(slotOf(id, placement), null, "shown before its delay")
            tryVerify(() => slotOf(id, placement) !== null)
            const card = findChild(slotOf(id, placement), "toastCard")
            tryCompare(card, "scale", 1)
            verify(Qt.colorEqual(card.color, data.tint), "colour " + card.color)
            compare(findChild(card, "toastCheckMark").visible, data.checkMark)
            const close = findChild(card, "toastClose")
            compare(close.visible, data.closable)
            compare(Accessibility.role(card), Accessible.AlertMessage)
            compare(Accessibility.name(card), card.titleText)
            verify(card.titleText.length > 0 && card.titleText !== data.description.title, "translated title")
            if (data.text)
                verify(card.shownDescription.indexOf(data.text) >= 0, card.shownDescription)
            verify(card.shownDescription.indexOf("\n\n") < 0, "no empty line in " + card.shownDescription)
            const place = card.mapToItem(root, 0, 0)
            if (data.top !== undefined)
                compare(place.y, data.top)
            if (data.description.placement === "bottomRight") {
                compare(place.x + card.width, root.width - 16)
                compare(place.y + card.height, root.height - 16)
            }
            if (data.closable) {
                compare(Accessibility.role(close), Accessible.Button)
                compare(Accessibility.name(close), "Close")
                mouseClick(close)
            } else {
                Toasts.close(id)
            }
            tryCompare(Toasts, "count", 0)
        }

        function test_toastPressedClosedByAnAssistiveTool() {
            const id = Toasts.show({"title": "saveSuccess"})
            tryVerify(() => slotOf(id) !== null)
            verify(Accessibility.act(findChild(slotOf(id), "toastClose"), "press"))
            tryCompare(Toasts, "count", 0)
        }

        function test_radioButtons() {
            compare(Accessibility.role(receiver), Accessible.RadioButton)
            compare(Accessibility.name(receiver), "Receiver")
            mouseClick(receiver)
            verify(receiver.checked && !cable.checked)
            compare(radioToggled.count, 1)
            cable.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            verify(cable.checked && !receiver.checked)
            verify(Accessibility.act(receiver, "press"))
            verify(receiver.checked && !cable.checked)
            compare(radioToggled.count, 2)
            // Choosing the chosen one again changes nothing.
            verify(Accessibility.act(receiver, "press"))
            compare(radioToggled.count, 2)
        }

        function test_checkBox() {
            compare(Accessibility.role(remember), Accessible.CheckBox)
            compare(Accessibility.name(remember), "Remember")
            mouseClick(remember)
            verify(remember.checked)
            remember.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            verify(!remember.checked)
            verify(Accessibility.act(remember, "toggle"))
            verify(remember.checked)
            compare(checkToggled.count, 3)
        }

        // A disabled control takes an assistive tool's action as it takes a click: not at all.
        function test_disabledControlsTakeNoAction_data() {
            return [{"tag": "check box", "control": remember, "action": "toggle"},
                    {"tag": "radio button", "control": receiver, "action": "press"},
                    {"tag": "switch", "control": plugged, "action": "toggle"},
                    {"tag": "button", "control": opener, "action": "press"}]
        }

        function test_disabledControlsTakeNoAction(data) {
            const checked = data.control.checked
            data.control.enabled = false
            verify(Accessibility.act(data.control, data.action))
            data.control.enabled = true
            compare(data.control.checked, checked)
            compare(radioToggled.count + checkToggled.count + switchToggled.count, 0)
            compare(dialog.visible, false)
        }

        function test_slider() {
            compare(Accessibility.role(slider), Accessible.Slider)
            compare(Accessibility.name(slider), "Sleep time")
            slider.value = 4
            slider.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Right)
            compare(slider.value, 5)
            compare(sliderCommitted.count, 1)
            compare(sliderCommitted.signalArguments[0][0], 5)

            // The value follows the drag; only letting go commits it.
            const y = slider.handle.y + slider.handle.height / 2
            mousePress(slider, slider.handle.x + slider.handle.width / 2, y)
            mouseMove(slider, slider.positionOf(8), y)
            compare(slider.value, 8)
            compare(sliderCommitted.count, 1)
            mouseRelease(slider, slider.positionOf(8), y)
            compare(sliderCommitted.count, 2)
            compare(sliderCommitted.signalArguments[1][0], 8)
        }

        function test_numberField_data() {
            return [
                {"tag": "Enter commits", "typed": "1600", "leave": "enter", "value": 1600, "commits": 1},
                {"tag": "leaving the field commits", "typed": "3200", "leave": "focus", "value": 3200, "commits": 1},
                {"tag": "below the limit is refused", "typed": "20", "leave": "enter", "value": 800, "commits": 0},
                {"tag": "above the limit is refused", "typed": "12001", "leave": "focus", "value": 800, "commits": 0},
                {"tag": "letters never enter", "typed": "16a00", "leave": "enter", "value": 1600, "commits": 1}
            ]
        }

        function test_numberField(data) {
            dpi.value = 800
            compare(Accessibility.role(dpi), Accessible.EditableText)
            compare(Accessibility.name(dpi), "DPI value")
            mouseClick(dpi)
            verify(dpi.activeFocus)
            dpi.selectAll()
            for (const key of data.typed)
                keyClick(key)
            if (data.leave === "enter")
                keyClick(Qt.Key_Return)
            else
                slider.forceActiveFocus(Qt.TabFocusReason)
            compare(dpi.value, data.value)
            compare(dpiCommitted.count, data.commits)
            compare(dpi.text, String(data.value))
        }

        function openDialog() {
            mouseClick(opener)
            tryCompare(dialog, "opened", true)
        }

        function test_dialog() {
            openDialog()
            const confirm = findChild(dialog.contentItem, "dialogConfirm")
            verify(Qt.colorEqual(confirm.background.color, Theme.danger), "confirm " + confirm.background.color)
            verify(findChild(dialog.contentItem, "dialogPicture").visible)
            verify(dialog.activeFocus, "focus inside the dialog")
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            compare(cancelled.count, 1)

            openDialog()
            const close = findChild(dialog.contentItem, "dialogClose")
            compare(Accessibility.name(close), "Close")
            mouseClick(close)
            tryCompare(dialog, "visible", false)
            compare(cancelled.count, 2)

            openDialog()
            mouseClick(findChild(dialog.contentItem, "dialogConfirm"))
            tryCompare(dialog, "visible", false)
            compare(confirmed.count, 1)

            openDialog()
            verify(Accessibility.act(findChild(dialog.contentItem, "dialogCancel"), "press"))
            tryCompare(dialog, "visible", false)
            compare(cancelled.count, 3)
            compare(confirmed.count, 1)
        }
    }
}
