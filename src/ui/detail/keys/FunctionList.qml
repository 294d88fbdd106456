import QtQuick
import QtQuick.Controls
import Krv512qx

// A scrolling list of the key settings panel whose rows give functions to buttons. One stop for Tab: the
// arrows move through the rows, Enter or Space acts on the current one; its rows drag on the shared chip.
ListView {
    id: list

    required property KeySettingsViewModel settings
    required property DragChip chip
    property int rowHeight: 40

    // A row was clicked, or Enter or Space pressed on it.
    signal activated(int row)
    // A row's edit control was clicked.
    signal editRequested(int row)

    clip: true
    activeFocusOnTab: true
    keyNavigationEnabled: true
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.List
    Keys.onReturnPressed: activated(currentIndex)
    Keys.onEnterPressed: activated(currentIndex)
    Keys.onSpacePressed: activated(currentIndex)
    ScrollBar.vertical: ScrollBar {}
    // A list replaced by a shorter one keeps a current row that it holds, for Enter and Delete to act on.
    onCountChanged: if (currentIndex >= count) currentIndex = count - 1
}
