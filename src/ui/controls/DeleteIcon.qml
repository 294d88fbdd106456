import QtQuick

// A waste bin, drawn in the given colour.
Item {
    property color color: Theme.mutedText

    width: 16
    height: 16

    Rectangle {
        x: 1
        y: 2
        width: 14
        height: 1.5
        color: parent.color
    }

    Rectangle {
        x: 6
        y: 0
        width: 4
        height: 2
        color: parent.color
    }

    Rectangle {
        x: 3
        y: 5
        width: 10
        height: 11
        radius: 1.5
        color: "transparent"
        border.width: 1.5
        border.color: parent.color
    }
}
