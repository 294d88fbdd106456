import QtQuick

Rectangle {
    objectName: "notFoundPage"
    color: Theme.background

    Text {
        anchors.centerIn: parent
        text: "404: This page could not be found."
        color: Theme.text
        font.pixelSize: 16
    }
}
