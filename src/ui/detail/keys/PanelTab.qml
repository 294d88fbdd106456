import QtQuick
import Krv512qx

// One tab of the key settings panel: its label in the accent colour with an underline when selected.
Item {
    id: tab

    property string text
    property bool selected: false

    signal activated

    implicitWidth: caption.implicitWidth + 16
    height: 40
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTab
    Accessible.name: tab.text
    Accessible.selectable: true
    Accessible.selected: tab.selected
    Accessible.onPressAction: tab.activated()
    Keys.onSpacePressed: tab.activated()
    Keys.onReturnPressed: tab.activated()
    Keys.onEnterPressed: tab.activated()

    Text {
        id: caption

        anchors.centerIn: parent
        text: tab.text
        color: tab.selected ? Theme.accent : "white"
        font.pixelSize: 14
        font.bold: tab.selected
    }

    Rectangle {
        visible: tab.selected
        anchors.bottom: parent.bottom
        width: parent.width
        height: 2
        color: Theme.accent
    }

    FocusRing {
        target: tab
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: tab.activated()
    }
}
