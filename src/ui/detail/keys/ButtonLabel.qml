import QtQuick

// A button's icon and text, centred together in whatever width the button has.
Item {
    id: label

    property string text
    property font font
    property color color: "white"
    property Component icon: null

    implicitWidth: line.implicitWidth
    implicitHeight: line.implicitHeight

    Row {
        id: line

        anchors.centerIn: parent
        spacing: 6

        Loader {
            anchors.verticalCenter: parent.verticalCenter
            active: label.icon !== null
            sourceComponent: label.icon
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: label.text
            font: label.font
            color: label.color
        }
    }
}
