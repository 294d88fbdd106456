import QtQuick
import Krv512qx

// One setting of the performance tab: its title, what it does, and below them its control.
Rectangle {
    id: card

    property string title
    property string description
    default property alias control: controlArea.data

    implicitHeight: column.implicitHeight + 48
    radius: 12
    color: Theme.card

    Column {
        id: column
        x: 24
        y: 24
        width: parent.width - 48

        Text {
            width: parent.width
            text: card.title
            color: "white"
            font.pixelSize: 14
            font.bold: true
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item {
            width: 1
            height: 4
        }
        Text {
            width: parent.width
            text: card.description
            color: "white"
            opacity: 0.7
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
        Item {
            width: 1
            height: 32
        }
        Item {
            id: controlArea
            width: parent.width
            implicitHeight: childrenRect.height
            height: implicitHeight
        }
    }
}
