import QtQuick

// A macro type drawn: a circular arrow for repeating, with a held key (2), a key pressed again (4), another
// key (3) or a single "1" (0) in its middle.
Item {
    id: icon

    property int type: 0
    property int size: 32
    property color color: "white"

    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: Math.max(2, icon.size / 16)
        border.color: icon.color
    }

    Rectangle {
        // The arrow's head, over the ring's top.
        x: parent.width / 2 - width / 2
        y: -height / 3
        width: icon.size / 5
        height: icon.size / 5
        rotation: 45
        color: icon.color
    }

    Text {
        anchors.centerIn: parent
        text: icon.type === 2 ? "▼" : icon.type === 4 ? "⟳" : icon.type === 3 ? "◇" : "1"
        color: icon.color
        font.pixelSize: icon.size / 2.6
        font.bold: true
    }
}
