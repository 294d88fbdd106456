import QtQuick
import QtQuick.Controls
import Krv512qx

// A modal question over a dimmed window: a title, the content given by its user, and the confirm and
// cancel buttons. Destructive actions ask through it first.
Popup {
    id: dialog

    property string title
    property string confirmText: Tr.t("confirm")
    property string cancelText: Tr.t("cancel")
    default property alias content: body.data

    // Closing without an answer (Escape) counts as cancelling.
    property bool answered: false

    signal confirmed
    signal cancelled

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 440
    modal: true
    dim: true
    padding: 24
    closePolicy: Popup.CloseOnEscape
    onOpened: answered = false
    onClosed: if (!answered) cancelled()

    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.55)
    }

    enter: Transition {
        NumberAnimation {
            property: "scale"
            from: 0.9
            to: 1
            duration: 400
            easing: AnimeManager.entranceEasing
        }
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 150
        }
    }

    background: Rectangle {
        radius: 12
        color: Theme.card
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)

        Shadow {
            z: -1
            anchors.fill: parent
            radius: 12
            spread: 16
            strength: 0.5
            offsetY: 8
        }
    }

    contentItem: Column {
        spacing: 20

        Text {
            width: parent.width
            text: dialog.title
            color: "white"
            font.pixelSize: 18
            font.bold: true
            wrapMode: Text.Wrap
        }

        Item {
            id: body

            width: parent.width
            implicitHeight: childrenRect.height
            height: implicitHeight
        }

        Row {
            anchors.right: parent.right
            spacing: 12

            Button {
                id: cancel

                objectName: "dialogCancel"
                text: dialog.cancelText
                hoverEnabled: true
                leftPadding: 12
                rightPadding: 12
                font.pixelSize: 16
                onClicked: dialog.close()

                contentItem: Text {
                    text: cancel.text
                    font: cancel.font
                    color: "white"
                    verticalAlignment: Text.AlignVCenter
                }

                background: Rectangle {
                    implicitHeight: 40
                    radius: Theme.radius
                    color: cancel.hovered ? Qt.rgba(1, 1, 1, 0.1) : "transparent"
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.35)
                }
            }

            PrimaryButton {
                objectName: "dialogConfirm"
                text: dialog.confirmText
                onClicked: {
                    dialog.answered = true
                    dialog.close()
                    dialog.confirmed()
                }
            }
        }
    }
}
