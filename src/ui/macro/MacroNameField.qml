import QtQuick
import QtQuick.Controls
import Krv512qx

// The macro's name in the dialog's header: shown with its length and a pencil; the pencil opens a field of
// at most 20 characters, which Enter or the tick commits (empty names it "未命名") and the cross or Escape
// leaves.
Item {
    id: box

    property string name

    signal committed(string text)

    function edit() {
        field.text = box.name
        editing = true
        field.forceActiveFocus()
        field.selectAll()
    }

    function commit() {
        editing = false
        box.committed(field.text)
    }

    property bool editing: false

    width: 420
    height: 40

    Row {
        visible: !box.editing
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: box.name
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 20
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: box.name.length + "/20"
            color: Theme.mutedText
            font.pixelSize: 12
        }

        IconButton {
            objectName: "macroRename"
            visible: box.enabled
            text: Tr.t("rename")
            onClicked: box.edit()
            picture: Component {
                EditIcon {}
            }
        }
    }

    Row {
        visible: box.editing
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        TextField {
            id: field

            objectName: "macroNameInput"
            width: 260
            height: 40
            maximumLength: 20
            placeholderText: "为宏命名"
            color: "white"
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.45)
            font.pixelSize: 20
            selectByMouse: true
            Accessible.role: Accessible.EditableText
            Accessible.name: Tr.t("macroName")
            onAccepted: box.commit()
            Keys.onEscapePressed: box.editing = false
            onActiveFocusChanged: if (activeFocus) selectAll()

            background: Rectangle {
                radius: 6
                color: Qt.rgba(1, 1, 1, 0.06)
                border.width: 1
                border.color: field.activeFocus ? Theme.accent : Qt.rgba(1, 1, 1, 0.3)
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: field.length + "/20"
            color: Theme.mutedText
            font.pixelSize: 12
        }

        IconButton {
            text: Tr.t("cancel")
            onClicked: box.editing = false
            picture: Component {
                Text {
                    text: "✕"
                    color: Theme.mutedText
                    font.pixelSize: 14
                }
            }
        }

        IconButton {
            objectName: "macroRenameConfirm"
            text: Tr.t("confirm")
            onClicked: box.commit()
            picture: Component {
                CheckMark {
                    width: 16
                    height: 16
                }
            }
        }
    }
}
