import QtQuick
import Krv512qx

// The demo program's menu in the window's bottom-left corner: plug and unplug the virtual devices and press
// the mouse's DPI button. The demo's bus sets the states and answers the requests.
Item {
    id: menu

    property bool cablePlugged
    property bool receiverPlugged

    signal cableToggled()
    signal receiverToggled()
    signal dpiButtonPressed()

    anchors.left: parent ? parent.left : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.margins: 16
    width: opener.width
    height: opener.height
    z: 100

    PrimaryButton {
        id: opener

        objectName: "demoMenuButton"
        text: Tr.t("demoMenu")
        onClicked: panel.opened ? panel.close() : panel.open()
    }

    Popover {
        id: panel

        y: -implicitHeight - 8
        width: 260

        Column {
            width: parent.width
            spacing: 4
            Accessible.role: Accessible.Grouping
            Accessible.name: Tr.t("demoVirtualDevices")

            Text {
                text: Tr.t("demoVirtualDevices")
                color: Theme.mutedText
                font.pixelSize: 12
            }

            AccentSwitch {
                objectName: "demoCable"
                width: parent.width
                text: Tr.t("demoCablePlugged")
                checked: menu.cablePlugged
                onToggled: menu.cableToggled()
            }

            AccentSwitch {
                objectName: "demoReceiver"
                width: parent.width
                text: Tr.t("demoReceiverPlugged")
                checked: menu.receiverPlugged
                onToggled: menu.receiverToggled()
            }

            PrimaryButton {
                objectName: "demoDpi"
                width: parent.width
                text: Tr.t("demoPressDpiButton")
                font.pixelSize: 13
                enabled: menu.cablePlugged || menu.receiverPlugged
                opacity: enabled ? 1 : 0.5
                onClicked: menu.dpiButtonPressed()
            }
        }
    }
}
