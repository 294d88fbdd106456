import QtQuick
import Krv512qx

// The macro editor's items in rows of equal cells. Only those in sight (and a screen's worth around them) are
// made, so that a macro of hundreds of events opens and records as quickly as a short one.
GridView {
    id: grid

    // Carries a dragged item over the list; the items find it here.
    property DragChip chip
    // An item Tab moves to is scrolled into sight (FocusRevealer).
    readonly property bool revealsFocus: true

    // The item at the index takes the focus, brought into sight first.
    function focusItem(index) {
        if (index < 0 || index >= count)
            return
        positionViewAtIndex(index, GridView.Contain)
        itemAtIndex(index)?.forceActiveFocus()
    }

    cellWidth: 132
    cellHeight: 96
    cacheBuffer: 400
    clip: true
    boundsBehavior: Flickable.StopAtBounds
}
