import QtQuick
import QtQuick.Controls
import Krv512qx

// The theme's field for a whole number between `from` and `to`. Typing edits only the text; Enter or
// leaving the field commits it, and text outside the limits is refused: the field shows `value` again.
// The owner takes a committed number into `value` itself.
TextField {
    id: field

    property int from: 0
    property int to: 100
    property int value: 0
    // The accessible name, as the visible label beside the field says it.
    property string label

    signal committed(int value)

    function commit() {
        const typed = parseInt(text, 10)
        if (acceptableInput && typed !== value)
            committed(typed)
        text = Qt.binding(() => String(field.value))
    }

    text: String(value)
    validator: IntValidator {
        bottom: field.from
        top: field.to
    }
    inputMethodHints: Qt.ImhDigitsOnly
    selectByMouse: true
    color: "white"
    selectionColor: Theme.accent
    selectedTextColor: "white"
    font.pixelSize: Theme.smallText
    leftPadding: 10
    rightPadding: 10
    Accessible.name: label
    Keys.onReturnPressed: commit()
    Keys.onEnterPressed: commit()
    onActiveFocusChanged: if (!activeFocus)
                              commit()

    background: Rectangle {
        implicitWidth: 96
        implicitHeight: 34
        radius: Theme.radius / 2
        color: Qt.rgba(1, 1, 1, 0.06)
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Theme.accent : Qt.rgba(1, 1, 1, 0.3)
    }
}
