import QtQuick
import QtQuick.Controls

// A profile name being typed: at most maxLength characters, a counter inside its right end when asked, the
// border red while the name breaks a rule, and the rule it breaks under it.
Column {
    id: box

    property alias text: field.text
    property int maxLength: 20
    property bool showCounter: true
    // The first rule the name breaks, "" when none.
    property string error
    property alias placeholderText: field.placeholderText

    signal edited
    signal accepted

    function focusField() {
        field.forceActiveFocus()
        field.selectAll()
    }

    spacing: 6

    TextField {
        id: field

        objectName: "profileNameField"
        width: box.width
        height: 40
        maximumLength: box.maxLength
        rightPadding: box.showCounter ? counter.width + 20 : 10
        leftPadding: 10
        color: "white"
        placeholderTextColor: Qt.rgba(1, 1, 1, 0.45)
        selectByMouse: true
        font.pixelSize: 14
        Accessible.role: Accessible.EditableText
        Accessible.name: field.placeholderText
        Accessible.description: box.error
        onTextEdited: box.edited()
        onAccepted: box.accepted()

        background: Rectangle {
            radius: 6
            color: Qt.rgba(1, 1, 1, 0.06)
            border.width: 1
            border.color: box.error.length > 0 ? "#E53E3E" : (field.activeFocus ? "#0066FF" : Qt.rgba(1, 1, 1, 0.3))
        }

        Text {
            id: counter

            visible: box.showCounter
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.top: parent.top
            anchors.topMargin: 10
            text: field.length + "/" + box.maxLength
            color: box.error.length > 0 ? "#E53E3E" : "#718096"
            font.pixelSize: 14
        }
    }

    Text {
        objectName: "profileNameError"
        visible: box.error.length > 0
        width: box.width
        text: box.error
        color: "#E53E3E"
        font.pixelSize: 12
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
