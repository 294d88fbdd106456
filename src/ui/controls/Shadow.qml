pragma ComponentBehavior: Bound

import QtQuick

// A soft shadow behind a rounded rectangle, drawn as stacked translucent outlines (shader effects do not
// render everywhere the program runs). The outlines are drawn once into a layer: over the animated home
// screen they would otherwise be blended again, outline by outline, at every frame.
Item {
    id: shadow

    property real radius: 8
    property int spread: 6
    property color color: "black"
    property real strength: 0.25
    property real offsetY: 2
    property bool layered: true

    Layered {
        layered: shadow.layered
        x: -shadow.spread
        y: -shadow.spread + shadow.offsetY
        width: shadow.width + 2 * shadow.spread
        height: shadow.height + 2 * shadow.spread

        Repeater {
            model: shadow.spread

            Rectangle {
                required property int index
                x: shadow.spread - index
                y: shadow.spread - index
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
}
