import QtQuick

// One tab of the detail screen's tab bar: icon and label, the accent and an underline when selected.
Item {
    id: tab

    required property string key
    required property string labelKey
    required property string icon
    property bool selected: false

    signal activated

    readonly property color tint: selected ? Theme.accent : "white"

    implicitWidth: row.width + 32
    height: 48
    activeFocusOnTab: true

    Accessible.role: Accessible.PageTab
    Accessible.name: Tr.t(tab.labelKey)
    Accessible.selectable: true
    Accessible.selected: tab.selected
    Accessible.onPressAction: tab.activated()
    Keys.onSpacePressed: tab.activated()
    Keys.onReturnPressed: tab.activated()
    Keys.onEnterPressed: tab.activated()

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 8

        Image {
            visible: tab.icon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            sourceSize.width: 40
            sourceSize.height: 40
            // "qrc:/svgs/x.svg" drawn in the tab's colour.
            source: tab.icon.length > 0 ? "image://tinted/" + tab.tint.toString().substring(1) + tab.icon.substring(4) : ""
        }

        PerformanceIcon {
            visible: tab.icon.length === 0
            anchors.verticalCenter: parent.verticalCenter
            color: tab.tint
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Tr.t(tab.labelKey)
            color: tab.tint
            font.pixelSize: 16
            font.bold: true
        }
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
