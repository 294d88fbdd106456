import QtQuick

Rectangle {
    objectName: "homePage"
    color: Theme.background
}
