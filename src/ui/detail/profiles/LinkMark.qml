import QtQuick

// Two chain links: a profile is linked to programs.
Item {
    id: mark

    property color color: "white"

    implicitWidth: 16
    implicitHeight: 16
    Accessible.ignored: true

    Item {
        anchors.fill: parent
        rotation: -45

        Rectangle {
            x: 0.5
            y: 5
            width: 9
            height: 6
            radius: 3
            color: "transparent"
            border.width: 1.6
            border.color: mark.color
        }

        Rectangle {
            x: 6.5
            y: 5
            width: 9
            height: 6
            radius: 3
            color: "transparent"
            border.width: 1.6
            border.color: mark.color
        }
    }
}
