import QtQuick

// The mouse's charge: the picture for its level or for charging, and the percentage.
Row {
    property string picture
    property int level: 0

    spacing: 6

    Image {
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 14
        sourceSize.width: 56
        sourceSize.height: 28
        source: parent.picture.length > 0 ? "qrc" + parent.picture : ""
    }

    Text {
        objectName: "batteryLevel"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        anchors.verticalCenter: parent.verticalCenter
        text: parent.level + "%"
        color: "white"
        font.pixelSize: Theme.smallText
        font.weight: Font.Medium
    }
}
