import QtQuick
import Krv512qx

// One macro type to choose: its icon, its name and what it does.
Rectangle {
    id: card

    required property var modelData
    readonly property int value: modelData.value

    signal chosen(int value)

    width: 220
    height: 240
    radius: 12
    color: pointer.containsMouse ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(1, 1, 1, 0.06)
    border.width: activeFocus ? 2 : 1
    border.color: activeFocus ? Theme.accent : Qt.rgba(1, 1, 1, 0.2)
    activeFocusOnTab: true
    objectName: "macroType_" + value
    Accessible.role: Accessible.Button
    Accessible.name: Tr.t(modelData.name)
    Accessible.description: Tr.t(modelData.description)
    Accessible.onPressAction: card.chosen(card.value)
    Keys.onReturnPressed: card.chosen(card.value)
    Keys.onEnterPressed: card.chosen(card.value)
    Keys.onSpacePressed: card.chosen(card.value)

    Column {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 14

        MacroTypeIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            type: card.value
            size: 64
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Tr.t(card.modelData.name)
            color: "white"
            font.pixelSize: 16
            font.bold: true
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Tr.t(card.modelData.description)
            color: Theme.mutedText
            font.pixelSize: 13
        }
    }

    MouseArea {
        id: pointer

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: card.chosen(card.value)
    }
}
