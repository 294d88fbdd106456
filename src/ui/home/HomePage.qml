import QtQuick
import QtQuick.Controls
import Krv512qx

// The device list over the star field: header with logo and language, the add-device button with the
// count line, and one card per listed device.
RoutePage {
    id: root

    objectName: "homePage"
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

    readonly property HomeViewModel model: Screens.home(root)
    readonly property int deviceCount: model ? model.devices.count : 0

    function close() {
        if (model)
            model.close()
    }

    Starfield {
        anchors.fill: parent
    }

    // The page scrolls as a whole when the window is shorter than it; the background stays put.
    Flickable {
        id: scroll

        objectName: "homeScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: header.height + centre.height
        boundsBehavior: Flickable.StopAtBounds
        // Always there while the page is taller than the window, so that the rest below is never a surprise.
        ScrollBar.vertical: ScrollBar {
            policy: scroll.contentHeight > scroll.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
        // A control that takes the focus from the keyboard is kept inside the window (FocusRevealer).
        readonly property bool revealsFocus: true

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
                // Decoded at the size shown: over the star field it is blended afresh at every frame, which
                // costs a copy at that size and a scaling otherwise.
                sourceSize.height: height * Screen.devicePixelRatio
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

            y: header.height
            width: parent.width
            height: Math.max(scroll.height - header.height, body.height)

            Column {
                id: body

                anchors.centerIn: parent
                width: parent.width
                spacing: 16

                // The button keeps a space of its own below it, on top of the column's spacing.
                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: addButton.width
                    height: addButton.height + 16

                    PrimaryButton {
                        id: addButton

                        objectName: "addDeviceButton"
                        text: root.model && root.model.busy ? Tr.t("operationing") : Tr.t("addDevice")
                        busy: root.model ? root.model.busy : false
                        iconComponent: Component {
                            PlusSquareIcon {}
                        }
                        onClicked: if (root.model) root.model.requestDeviceAccess()
                    }
                }

                Text {
                    objectName: "countLine"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.model && root.model.busy ? Tr.t("loading") : Tr.t("findDevice", {count: root.deviceCount})
                    color: "white"
                    font.pixelSize: Theme.smallText
                    horizontalAlignment: Text.AlignHCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                DeviceCardGrid {
                    objectName: "cardArea"
                    width: parent.width
                    devices: root.model ? root.model.devices : null
                    onCardActivated: productName => root.model.openDeviceDetail(productName)
                }
            }
        }
    }
}
