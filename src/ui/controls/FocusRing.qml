import QtQuick

// The visible mark of keyboard focus around a custom control: an accent outline while it has it. It may
// stand inside the control or beside it (a positioner such as a Row cannot hold it).
Rectangle {
    required property Item target

    anchors.fill: target
    anchors.margins: -3
    visible: target.activeFocus
    color: "transparent"
    radius: Theme.radius / 2
    border.width: 2
    border.color: Theme.accent
}
