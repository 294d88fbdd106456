import QtQuick
import Krv512qx

// The product picture beside the factory reset, asked for through a confirmation, and the firmware
// versions read from the mouse and its receiver.
TabPanel {
    id: panel

    readonly property OthersTabViewModel tab: viewModel as OthersTabViewModel
    // The cards' width: wider in a large window, narrower where the picture would not leave them room.
    readonly property real cardWidth: Math.max(320, Math.min((panel.Window.width || 0) > 1440 ? 600 : 512,
                                                             width - 64 - 245 - 48))

    implicitWidth: 64 + 245 + 48 + 320
    implicitHeight: cards.implicitHeight + 64

    Entrance {
        objectName: "othersRow"
        trigger: panel.current
        anchors.centerIn: parent
        width: row.implicitWidth + 64
        height: Math.min(parent.height, Math.max(cards.implicitHeight, (panel.Window.height || parent.height) - 160))
        transformOrigin: Item.Center

        Row {
            id: row
            x: 32
            anchors.verticalCenter: parent.verticalCenter
            spacing: 48

            Image {
                objectName: "productPicture"
                anchors.verticalCenter: parent.verticalCenter
                width: 245
                height: Math.min(450, panel.height - 32)
                source: "qrc:/products/mouse_k512.png"
                sourceSize.width: 245
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }

            Entrance {
                id: cardList
                trigger: panel.current
                anchors.verticalCenter: parent.verticalCenter
                width: panel.cardWidth
                height: cards.implicitHeight
                transformOrigin: Item.Center

                Behavior on width {
                    NumberAnimation {
                        duration: 300
                    }
                }

                Column {
                    id: cards
                    width: parent.width
                    spacing: 12

                    Rectangle {
                        width: parent.width
                        height: Math.max(100, factoryText.implicitHeight + 40)
                        radius: 12
                        color: Theme.background

                        Column {
                            id: factoryText

                            anchors.left: parent.left
                            anchors.leftMargin: 32
                            anchors.right: restoreButton.left
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6

                            Text {
                                width: parent.width
                                text: Tr.t("restoreFactorySetting")
                                color: "white"
                                font.pixelSize: 16
                                font.bold: true
                                elide: Text.ElideRight
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                            Text {
                                width: parent.width
                                text: Tr.t("restoreFactoryTip")
                                color: "white"
                                font.pixelSize: 14
                                wrapMode: Text.Wrap
                            }
                        }

                        PrimaryButton {
                            id: restoreButton
                            objectName: "factoryRecovery"
                            anchors.right: parent.right
                            anchors.rightMargin: 32
                            anchors.verticalCenter: parent.verticalCenter
                            text: Tr.t("factoryRecovery")
                            font.pixelSize: 13
                            font.weight: Font.Normal
                            enabled: panel.tab !== null
                            onClicked: panel.tab?.askToRestore()
                        }
                    }

                    Rectangle {
                        objectName: "firmwareCard"
                        width: parent.width
                        height: versions.implicitHeight + 32
                        radius: 12
                        color: Theme.background

                        Column {
                            id: versions
                            x: 32
                            y: 16
                            width: parent.width - 64
                            spacing: 6

                            Text {
                                text: Tr.t("firmwareVersion")
                                color: "white"
                                font.pixelSize: 16
                                font.bold: true
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                            Text {
                                objectName: "mouseVersion"
                                text: Tr.t("mouseFirmwareVersion") + " " + (panel.tab?.mouseVersion ?? "")
                                color: "white"
                                font.pixelSize: 14
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                            Text {
                                objectName: "receiverVersion"
                                visible: (panel.tab?.receiverVersion ?? "") !== ""
                                text: Tr.t("receiverFirmwareVersion") + " " + (panel.tab?.receiverVersion ?? "")
                                color: "white"
                                font.pixelSize: 14
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }
                    }
                }
            }
        }
    }

    ModalDialog {
        id: confirmation
        objectName: "resetDialog"
        width: Math.min(400, panel.Window.width || 400)
        title: Tr.t("restoreFactorySetting")
        confirmText: Tr.t("restore")
        cancelText: Tr.t("cancel")
        danger: true
        centred: true
        closesOnConfirm: false
        busy: panel.tab?.resetting ?? false
        onConfirmed: panel.tab?.restore()
        onCancelled: panel.tab?.cancel()

        Column {
            width: parent.width
            spacing: 12

            Text {
                width: parent.width
                text: Tr.t("resetConfirm")
                color: "white"
                font.pixelSize: 14
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                objectName: "resetFailure"
                width: parent.width
                visible: panel.tab?.resetFailed ?? false
                text: Tr.t("resetNotReached")
                color: Theme.error
                font.pixelSize: 14
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    Connections {
        target: panel.tab
        function onConfirmOpenChanged() {
            if (panel.tab.confirmOpen)
                confirmation.open()
            else
                confirmation.close()
        }
    }
}
