import QtQuick

// A plus inside a rounded square, drawn in the given colour.
Item {
    property color color: "white"

    width: 18
    height: 18

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: "transparent"
        border.width: 1.8
        border.color: parent.color
    }

    Rectangle {
        anchors.centerIn: parent
        width: 9
        height: 1.8
        radius: 1
        color: parent.color
    }

    Rectangle {
        anchors.centerIn: parent
        width: 1.8
        height: 9
        radius: 1
        color: parent.color
    }
}
