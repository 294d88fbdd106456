import QtQuick
import Krv512qx

// The key assignment tab: the mouse with a label per button. A click on a label chooses the button; a
// label whose button does not do its factory function offers to restore it; "Reset to default" restores
// them all after a confirmation.
TabPanel {
    id: panel

    readonly property KeyMapViewModel map: frame ? frame.keyMap : null
    readonly property bool current: frame !== null && frame.selectedTab === "mousekey"

    Entrance {
        objectName: "keyMapArea"
        // The alternative layout's picture does not play it.
        trigger: panel.current || (panel.map !== null && panel.map.alternativeLayout)
        visible: panel.map !== null && panel.map.hasKeys
        anchors.centerIn: parent
        width: 252
        height: 476 + 20 + 40
        transformOrigin: Item.Center

        Item {
            id: pictureBox

            width: 252
            height: 476

            Image {
                x: 4
                y: 6
                width: 250
                source: "qrc:/products/mouse_k512.png"
                sourceSize.width: 250
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }

            Repeater {
                model: panel.map ? panel.map.labels : null

                KeyLabel {
                    onChosen: index => panel.map.select(index)
                    onRestoreRequested: index => panel.map.restoreDefault(index)
                    onDropped: (index, payload) => panel.map.drop(index, payload)
                }
            }
        }

        PressableButton {
            id: resetAll

            objectName: "resetAllButtons"
            anchors.horizontalCenter: parent.horizontalCenter
            y: pictureBox.height + 20
            height: 40
            leftPadding: 20
            rightPadding: 20
            text: Tr.t("restAllDefault")
            enabled: panel.map !== null && !panel.map.allAtDefault
            opacity: enabled ? 1 : 0.4
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: text
            onClicked: resetDialog.open()

            contentItem: Text {
                text: resetAll.text
                color: "#1f2937"
                font.pixelSize: 14
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }

            background: Rectangle {
                radius: Theme.radius
                color: resetAll.hovered ? "#e5e7eb" : "white"
                border.width: resetAll.visualFocus ? 2 : 0
                border.color: Theme.accent
            }
        }
    }

    ModalDialog {
        id: resetDialog

        objectName: "resetButtonsDialog"
        width: 400
        title: Tr.t("tips")
        picture: "qrc:/svgs/icon_error.svg"
        pictureHeight: 40
        confirmText: Tr.t("reset")
        danger: true
        centred: true
        onConfirmed: if (panel.map) panel.map.resetAll()

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Tr.t("restAllDefaultComfirm")
            color: "white"
            font.pixelSize: 14
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
