pragma ComponentBehavior: Bound

import QtQuick

// A soft shadow behind a rounded rectangle, drawn as stacked translucent outlines (shader effects do not
// render everywhere the program runs).
Item {
    id: shadow

    property real radius: 8
    property int spread: 6
    property color color: "black"
    property real strength: 0.25
    property real offsetY: 2

    Repeater {
        model: shadow.spread

        Rectangle {
            required property int index
            x: -index
            y: -index + shadow.offsetY
            width: shadow.width + 2 * index
            height: shadow.height + 2 * index
            radius: shadow.radius + index
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b,
                                  shadow.strength * (1 - index / shadow.spread) / 2)
        }
    }
}
