import QtQuick
import Krv512qx

// One toast: a status mark, its title and description, and a close button.
Rectangle {
    id: toast

    property string titleText
    property string descriptionText
    property color statusColor: Theme.info

    signal closeRequested

    implicitWidth: Math.min(420, Math.max(280, texts.implicitWidth + 84))
    implicitHeight: Math.max(52, texts.implicitHeight + 24)
    width: implicitWidth
    radius: Theme.radius
    color: statusColor
    opacity: 0
    scale: 0.9

    Component.onCompleted: {
        opacity = 1
        scale = 1
    }

    Behavior on opacity {
        NumberAnimation {
            duration: 200
        }
    }

    Behavior on scale {
        NumberAnimation {
            duration: 400
            easing: AnimeManager.entranceEasing
        }
    }

    Shadow {
        z: -1
        anchors.fill: parent
        radius: Theme.radius
        spread: 8
        strength: 0.4
        offsetY: 3
    }

    // The status mark: a ring with a dot.
    Rectangle {
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        radius: 10
        color: "transparent"
        border.width: 2
        border.color: "white"

        Rectangle {
            anchors.centerIn: parent
            width: 8
            height: 8
            radius: 4
            color: "white"
        }
    }

    Column {
        id: texts

        x: 46
        anchors.verticalCenter: parent.verticalCenter
        width: toast.width - 46 - 38
        spacing: 2

        Text {
            width: parent.width
            text: toast.titleText
            color: "white"
            font.pixelSize: 15
            font.bold: true
            wrapMode: Text.Wrap
        }

        Text {
            visible: text.length > 0
            width: parent.width
            text: toast.descriptionText
            color: "white"
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
    }

    Text {
        objectName: "toastClose"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.top: parent.top
        anchors.topMargin: 8
        text: "×"
        color: "white"
        font.pixelSize: 18

        TapHandler {
            cursorShape: Qt.PointingHandCursor
            onTapped: toast.closeRequested()
        }
    }
}
