pragma ComponentBehavior: Bound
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
    confirmEnabled: ticked.length > 0
    onConfirmed: chooser.accept(ticked)
    onCancelled: chooser.cancel()
    // Built by the request it is to answer.
    Component.onCompleted: if (chooser && chooser.open) open()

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

            Column {
                id: row

                required property int index
                required property var modelData
                readonly property bool told: !modelData.accessible && modelData.hintKey !== undefined
                width: parent.width
                spacing: 4

                CheckDelegate {
                    id: candidate

                    objectName: "candidate_" + row.index
                    width: row.width
                    enabled: row.modelData.accessible
                    checked: dialog.ticked.indexOf(row.index) >= 0
                    text: (row.modelData.name.length > 0 ? row.modelData.name : "未知设备")
                          + "  (" + ("0000" + row.modelData.vendorId.toString(16)).slice(-4) + ":"
                          + ("0000" + row.modelData.productId.toString(16)).slice(-4) + ")"
                          + (row.modelData.accessible ? "" : "  " + Tr.t("noAccessHint"))
                    Accessible.name: text
                    // Qt's own actions would tick a greyed row too.
                    Accessible.onToggleAction: if (candidate.enabled) candidate.toggle()
                    Accessible.onPressAction: if (candidate.enabled) candidate.toggle()
                    // Follows the state, which the actions change without a click.
                    onCheckedChanged: {
                        const rest = dialog.ticked.filter(other => other !== row.index)
                        dialog.ticked = checked ? rest.concat([row.index]) : rest
                    }

                    contentItem: Text {
                        rightPadding: candidate.indicator.width + candidate.spacing
                        text: candidate.text
                        color: candidate.enabled ? "white" : Theme.mutedText
                        opacity: candidate.enabled ? 1 : 0.6
                        font.pixelSize: Theme.smallText
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                    }

                    // The theme's checkbox: accent border, accent fill with a white tick when chosen.
                    indicator: Rectangle {
                        x: candidate.width - width - candidate.rightPadding
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 18
                        radius: 4
                        color: candidate.checked ? Theme.accent : "transparent"
                        border.width: 1.5
                        border.color: candidate.enabled ? Theme.accent : Theme.line

                        Text {
                            anchors.centerIn: parent
                            visible: candidate.checked
                            text: "✓"
                            color: "white"
                            font.pixelSize: 13
                            font.bold: true
                        }
                    }

                    background: Rectangle {
                        radius: 6
                        color: candidate.hovered ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
                    }
                }

                // What keeps the device closed and the step that opens it, as diagnose tells it.
                Text {
                    visible: row.told
                    width: row.width
                    leftPadding: 12
                    text: row.told ? Tr.t(row.modelData.hintKey, row.modelData.hintValues) + " "
                                     + Tr.t(row.modelData.mendKey, row.modelData.hintValues) : ""
                    color: Theme.mutedText
                    font.pixelSize: Theme.smallText
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                Row {
                    visible: row.told && row.modelData.command.length > 0
                    leftPadding: 12
                    spacing: 8

                    Text {
                        width: row.width - copyButton.width - 32
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.told ? row.modelData.command : ""
                        color: "white"
                        font.family: "monospace"
                        font.pixelSize: Theme.smallText
                        wrapMode: Text.WrapAnywhere
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }

                    OutlineButton {
                        id: copyButton

                        objectName: "copyCommand_" + row.index
                        text: Tr.t("copyCommand")
                        Accessible.name: Tr.t("copyCommandName", {command: row.told ? row.modelData.command : ""})
                        onClicked: dialog.chooser.copyCommand(row.index)
                    }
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
