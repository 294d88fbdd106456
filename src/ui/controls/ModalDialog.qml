import QtQuick
import QtQuick.Controls
import Krv512qx

// A modal question over a dimmed window: an optional picture, a title, the content given by its user, and
// the confirm and cancel buttons; a "×" in the corner and Escape close it as cancel does. Destructive
// actions ask through it first, with a red (danger) confirm button.
Popup {
    id: dialog

    property string title
    property string confirmText: Tr.t("confirm")
    // False while the dialog's content has nothing to confirm yet.
    property bool confirmEnabled: true
    property string cancelText: Tr.t("cancel")
    property bool danger: false
    // For a confirmation that runs a while and may fail: confirming leaves the dialog open (its user closes
    // it once done), and while busy it neither closes nor takes a second confirmation.
    property bool closesOnConfirm: true
    property bool busy: false
    property url picture
    property int pictureHeight: 120
    // A short question: its title and buttons stand centred rather than to the left and right.
    property bool centred: false
    // The least width of each button, so that a short answer still makes a good target.
    property int buttonWidth: 100
    default property alias content: body.data

    // Closing without an answer (Escape) counts as cancelling.
    property bool answered: false

    signal confirmed
    signal cancelled

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 440
    modal: true
    // Keeps Tab inside the dialog and lets Escape reach it.
    focus: true
    dim: true
    padding: 24
    closePolicy: busy ? Popup.NoAutoClose : Popup.CloseOnEscape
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

    // The content alias needs the body's id, and deferring would spare nothing: the style has no content item.
    contentItem: Item { // qmllint disable deferred-property-id
        implicitWidth: column.implicitWidth
        implicitHeight: column.implicitHeight

        Column {
            id: column

            width: parent.width
            spacing: 20

            Image {
                objectName: "dialogPicture"
                visible: status !== Image.Null
                anchors.horizontalCenter: parent.horizontalCenter
                source: dialog.picture
                sourceSize.height: dialog.pictureHeight
                height: dialog.pictureHeight
                fillMode: Image.PreserveAspectFit
            }

            Text {
                width: parent.width
                text: dialog.title
                horizontalAlignment: dialog.centred ? Text.AlignHCenter : Text.AlignLeft
                color: "white"
                font.pixelSize: 18
                font.bold: true
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Item {
                id: body

                width: parent.width
                implicitHeight: childrenRect.height
                height: implicitHeight
            }

            Row {
                anchors.right: dialog.centred ? undefined : parent.right
                anchors.horizontalCenter: dialog.centred ? parent.horizontalCenter : undefined
                spacing: 12

                OutlineButton {
                    objectName: "dialogCancel"
                    width: Math.max(dialog.buttonWidth, implicitWidth)
                    height: 40
                    text: dialog.cancelText
                    enabled: !dialog.busy
                    onClicked: dialog.close()
                }

                PrimaryButton {
                    objectName: "dialogConfirm"
                    width: Math.max(dialog.buttonWidth, implicitWidth)
                    height: 40
                    text: dialog.confirmText
                    danger: dialog.danger
                    busy: dialog.busy
                    enabled: dialog.confirmEnabled && !dialog.busy
                    onClicked: {
                        if (dialog.closesOnConfirm) {
                            dialog.answered = true
                            dialog.close()
                        }
                        dialog.confirmed()
                    }
                }
            }
        }

        // In the dialog's corner, over its padding.
        CloseButton {
            objectName: "dialogClose"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: -16
            enabled: !dialog.busy
            onClicked: dialog.close()
        }
    }
}
