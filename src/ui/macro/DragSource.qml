import QtQuick
import Krv512qx

// The pointer's side of a row that gives a function: a click chooses it, a drag carries it on the chip to a
// button label.
MouseArea {
    id: source

    required property DragChip chip
    property string payload
    property string label
    // Set once the press was taken otherwise (it turned into a drag, or its owner used it), so that its
    // release is not also a click.
    property bool taken: false

    signal chosen

    cursorShape: Qt.PointingHandCursor
    // The keyboard's way is the row's own (Enter on it); a screen reader presses here as a click does.
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: chosen()
    drag.target: chip
    drag.threshold: 5
    // The chip's centre under the pointer: the drag's own motion would leave it behind by the threshold.
    function place(mouse) {
        const point = mapToItem(chip.parent, mouse.x, mouse.y)
        chip.x = point.x - chip.width / 2
        chip.y = point.y - chip.height / 2
    }

    onPressed: mouse => {
        taken = false
        chip.payload = payload
        chip.text = label
        place(mouse)
    }
    onPositionChanged: mouse => {
        if (drag.active)
            place(mouse)
    }
    drag.onActiveChanged: if (drag.active) {
        taken = true
        chip.Drag.start()
    }
    onReleased: if (chip.Drag.active) chip.Drag.drop()
    onCanceled: chip.Drag.cancel()
    onClicked: if (!taken) chosen()
}
