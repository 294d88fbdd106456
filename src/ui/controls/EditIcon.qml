import QtQuick

// A pencil, drawn in the given colour.
Item {
    property color color: Theme.mutedText

    width: 16
    height: 16

    Rectangle {
        x: 6
        y: -1
        width: 4
        height: 14
        radius: 1
        rotation: 45
        color: parent.color
    }

    Rectangle {
        x: 1
        y: 14
        width: 14
        height: 1.5
        color: parent.color
    }
}
