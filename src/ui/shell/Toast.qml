import QtQuick
import Krv512qx

// One toast: a status mark (or a check mark), its title and description, and a close button when the
// user may close it.
Rectangle {
    id: toast

    property string titleText
    property string descriptionText
    property color tint: Theme.info
    property bool closable: true
    property bool checkMark: false
    // A value may end in a line break where the text breaks the line anyway: a toast shows no empty lines.
    readonly property string shownDescription: descriptionText.replace(/\n+/g, "\n")

    signal closeRequested

    implicitWidth: Math.min(420, Math.max(280, texts.implicitWidth + 84))
    implicitHeight: Math.max(52, texts.implicitHeight + 24)
    width: implicitWidth
    radius: Theme.radius
    color: tint
    opacity: 0
    scale: 0.9
    Accessible.role: Accessible.AlertMessage
    Accessible.name: titleText
    Accessible.description: shownDescription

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

    // The status mark: a ring with a dot, or with a tick.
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
            visible: !toast.checkMark
            anchors.centerIn: parent
            width: 8
            height: 8
            radius: 4
            color: "white"
        }

        CheckMark {
            objectName: "toastCheckMark"
            visible: toast.checkMark
            anchors.fill: parent
        }
    }

    Column {
        id: texts

        x: 46
        anchors.verticalCenter: parent.verticalCenter
        width: toast.width - 46 - (toast.closable ? 38 : 14)
        spacing: 2

        Text {
            width: parent.width
            text: toast.titleText
            color: "white"
            font.pixelSize: 15
            font.bold: true
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Text {
            visible: text.length > 0
            width: parent.width
            text: toast.shownDescription
            color: "white"
            font.pixelSize: 13
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    CloseButton {
        objectName: "toastClose"
        visible: toast.closable
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.top: parent.top
        anchors.topMargin: 6
        onClicked: toast.closeRequested()
    }
}
