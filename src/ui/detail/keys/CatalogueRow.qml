import QtQuick
import Krv512qx

// A row of a catalogue tab: a group heading that opens and closes its group, or an entry that a click gives
// to the selected button and a drag to any button label.
Rectangle {
    id: row

    required property int index
    required property bool heading
    required property string name
    required property string description
    required property bool open
    required property bool chosen
    required property string payload

    readonly property FunctionList list: ListView.view as FunctionList
    readonly property bool focused: ListView.isCurrentItem && list !== null && list.activeFocus

    objectName: (heading ? "group_" : "entry_") + name
    width: list ? list.width - 8 : 0
    height: heading ? 36 : (list ? list.rowHeight : 40)
    radius: 6
    color: chosen ? "#1c1d20" : source.containsMouse ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
    border.width: focused ? 2 : 0
    border.color: Theme.accent
    Accessible.role: heading ? Accessible.Button : Accessible.ListItem
    Accessible.name: description.length > 0 ? name + " " + description : name
    Accessible.selectable: !heading
    Accessible.selected: chosen
    Accessible.onPressAction: if (list) list.activated(index)

    Text {
        x: row.heading ? 4 : 12
        anchors.verticalCenter: parent.verticalCenter
        width: row.description.length > 0 ? 120 - 12 : parent.width - 40
        text: row.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: row.heading ? Theme.mutedText : "white"
        font.pixelSize: 14
        font.bold: row.heading
    }

    Text {
        visible: !row.heading && row.description.length > 0
        x: 120
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - x - 8
        text: row.description
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.mutedText
        font.pixelSize: 13
    }

    Image {
        visible: row.heading
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 12
        height: 8
        sourceSize.width: 24
        sourceSize.height: 16
        source: "image://tinted/d7dee3/svgs/" + (row.open ? "arrow_up.svg" : "arrow_down.svg")
    }

    MouseArea {
        visible: row.heading
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: if (row.list) row.list.activated(row.index)
    }

    DragSource {
        id: source

        enabled: !row.heading
        anchors.fill: parent
        hoverEnabled: true
        chip: row.list ? row.list.chip : null
        payload: row.payload
        label: row.name
        onChosen: {
            if (row.list) {
                row.list.currentIndex = row.index
                row.list.activated(row.index)
            }
        }
    }
}
