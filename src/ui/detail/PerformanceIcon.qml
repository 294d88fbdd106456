pragma ComponentBehavior: Bound

import QtQuick

// Three vertical slider bars, each with a round knob at its own height.
Item {
    id: icon

    property color color: "white"

    width: 20
    height: 20

    Repeater {
        model: [0.3, 0.7, 0.45]

        Item {
            id: bar

            required property int index
            required property real modelData
            x: 3 + index * 6
            width: 2
            height: icon.height

            Rectangle {
                x: 0
                y: 2
                width: 2
                height: icon.height - 4
                radius: 1
                color: icon.color
            }

            Rectangle {
                x: -2.5
                y: 2 + bar.modelData * (icon.height - 4) - 3.5
                width: 7
                height: 7
                radius: 3.5
                color: Theme.background
                border.width: 1.8
                border.color: icon.color
            }
        }
    }
}
