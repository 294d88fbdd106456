import QtQuick
import Krv512qx

// One macro of the macro tab: its name, the edit icon (the macro dialogs open from it) and the delete icon,
// which deletes at once.
Rectangle {
    id: row

    required property int index
    required property string name
    required property string payload

    readonly property FunctionList list: ListView.view as FunctionList
    readonly property bool focused: ListView.isCurrentItem && list !== null && list.activeFocus

    width: list ? list.width - 8 : 0
    height: 40
    radius: 6
    color: source.containsMouse ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
    border.width: focused ? 2 : 0
    border.color: Theme.accent
    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Accessible.onPressAction: if (list) list.activated(index)

    DragSource {
        id: source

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

    Text {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 208
        text: row.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: "white"
        font.pixelSize: 14
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        IconButton {
            objectName: "editMacro_" + row.index
            text: Tr.t("edit") + " " + row.name
            onClicked: if (row.list) row.list.editRequested(row.index)
            picture: Component {
                EditIcon {}
            }
        }

        IconButton {
            objectName: "deleteMacro_" + row.index
            text: Tr.t("delete") + " " + row.name
            onClicked: if (row.list) row.list.settings.deleteMacro(row.index)
            picture: Component {
                DeleteIcon {}
            }
        }
    }
}
