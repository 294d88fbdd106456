import QtQuick

RoutePage {
    objectName: "notFoundPage"

    Text {
        anchors.centerIn: parent
        text: "404: This page could not be found."
        color: Theme.text
        font.pixelSize: 16
    }
}
