import QtQuick

// One tab's content on the detail screen. It lives as long as the frame and is given its tab's view model,
// made by the tab's row of the registry, and whether it is the tab shown.
Item {
    property QtObject viewModel
    property bool current: false
}
