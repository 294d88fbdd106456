import QtQuick

Rectangle {
    objectName: "detailPage"
    color: Theme.background
}
