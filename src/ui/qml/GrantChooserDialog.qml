import QtQuick
import QtQuick.Controls
import Krv512qx

// The grant chooser: the interfaces a grant request offers, each to tick; one this user may not open is
// shown greyed with the reason. Opened by a request, answered by confirm or cancel.
ModalDialog {
    id: dialog

    property GrantChooser chooser
    property var ticked: []

    objectName: "grantChooser"
    title: Tr.t("addDevice")
    onConfirmed: chooser.accept(ticked)
    onCancelled: chooser.cancel()

    Connections {
        target: dialog.chooser

        function onOpenChanged() {
            dialog.ticked = []
            if (dialog.chooser.open)
                dialog.open()
            else
                dialog.close()
        }
    }

    Column {
        width: parent.width
        spacing: 6

        Repeater {
            model: dialog.chooser ? dialog.chooser.candidates : []

            CheckDelegate {
                required property int index
                required property var modelData
                objectName: "candidate_" + index
                width: parent.width
                enabled: modelData.accessible
                checked: dialog.ticked.indexOf(index) >= 0
                text: (modelData.name.length > 0 ? modelData.name : "未知设备")
                      + "  (" + ("0000" + modelData.vendorId.toString(16)).slice(-4) + ":"
                      + ("0000" + modelData.productId.toString(16)).slice(-4) + ")"
                      + (modelData.accessible ? "" : "  无访问权限 / no access")
                palette.text: "white"
                palette.windowText: "white"
                onToggled: {
                    const rest = dialog.ticked.filter(row => row !== index)
                    dialog.ticked = checked ? rest.concat([index]) : rest
                }
            }
        }

        Text {
            visible: dialog.chooser !== null && dialog.chooser.candidates.length === 0
            text: Tr.t("findDevice", {count: 0})
            color: Theme.mutedText
            font.pixelSize: Theme.smallText
        }
    }
}
