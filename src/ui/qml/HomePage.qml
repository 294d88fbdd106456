import QtQuick
import QtQuick.Controls
import Krv512qx
import Krv512qx.Shell

// The device list over the star field: header with logo and language, the add-device button with the
// count line, one card per listed device, and the tip.
Item {
    id: root

    objectName: "homePage"

    readonly property HomeViewModel model: Screens.home(root)
    readonly property int deviceCount: model ? model.devices.count : 0

    function close() {
        if (model)
            model.close()
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Theme.nightTop
            }
            GradientStop {
                position: 1
                color: Theme.nightBottom
            }
        }
    }

    StarfieldBackground {
        objectName: "starfield"
        anchors.fill: parent
    }

    Item {
        id: header

        width: parent.width
        height: 80

        Image {
            x: 32
            anchors.verticalCenter: parent.verticalCenter
            height: 40
            fillMode: Image.PreserveAspectFit
            source: "qrc:/logo.png"
            sourceSize.height: 80
            smooth: true
            Accessible.name: "logo"
        }

        LanguageMenu {
            anchors.right: parent.right
            anchors.rightMargin: 32
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Item {
        id: centre

        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: 16

            PrimaryButton {
                objectName: "addDeviceButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.model && root.model.busy ? Tr.t("operationing") : Tr.t("addDevice")
                busy: root.model ? root.model.busy : false
                iconComponent: Component {
                    PlusSquareIcon {}
                }
                onClicked: if (root.model) root.model.requestDeviceAccess()
            }

            Text {
                objectName: "countLine"
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 0
                text: root.model && root.model.busy ? Tr.t("loading") : Tr.t("findDevice", {count: root.deviceCount})
                color: "white"
                font.pixelSize: Theme.smallText
                horizontalAlignment: Text.AlignHCenter
            }

            Item {
                width: parent.width
                height: Math.max(500, cards.height)

                Flow {
                    id: cards

                    objectName: "cardArea"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(parent.width, Math.max(1, root.deviceCount) * 272)

                    Repeater {
                        model: root.model ? root.model.devices : null

                        DeviceCard {
                            onActivated: root.model.openDeviceDetail(productName)
                        }
                    }
                }
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Tr.t("13_tip")
                color: "white"
                font.pixelSize: 12
            }
        }
    }
}
