import QtQuick
import Krv512qx

// The panel beside the mouse picture while a button is selected: four tabs of functions to give it, each
// under its hint. Escape hands the keyboard back to the picture.
Rectangle {
    id: panel

    required property KeySettingsViewModel settings
    required property DragChip chip

    readonly property var hintKeys: ["systemAssignTip", "keyAssignTip", "orderAssignTip", "macroAssignTip"]
    readonly property int currentTab: settings ? settings.currentTab : 0
    readonly property Item currentList: [systemList, keyboardList, instructionList, macroList][currentTab]

    signal leaveRequested

    // The keyboard's way in: the chosen tab's list, at its first entry.
    function takeFocus() {
        currentList.forceActiveFocus()
    }

    width: 336
    radius: 12
    color: Theme.card
    Keys.onEscapePressed: panel.leaveRequested()

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Row {
            objectName: "keySettingsTabs"
            spacing: 2
            Accessible.role: Accessible.PageTabList
            Accessible.name: Tr.t("keySetting")

            PanelTab {
                objectName: "keySettingsTab_0"
                text: Tr.t("systemKey")
                selected: panel.currentTab === 0
                onActivated: panel.settings.currentTab = 0
            }

            PanelTab {
                objectName: "keySettingsTab_1"
                text: Tr.t("keyboardKey")
                selected: panel.currentTab === 1
                onActivated: panel.settings.currentTab = 1
            }

            PanelTab {
                objectName: "keySettingsTab_2"
                text: Tr.t("order")
                selected: panel.currentTab === 2
                onActivated: panel.settings.currentTab = 2
            }

            PanelTab {
                objectName: "keySettingsTab_3"
                text: Tr.t("recordMacro")
                selected: panel.currentTab === 3
                onActivated: panel.settings.currentTab = 3
            }
        }

        Text {
            objectName: "keySettingsHint"
            width: parent.width
            text: Tr.t(panel.hintKeys[panel.currentTab])
            wrapMode: Text.Wrap
            color: Theme.mutedText
            font.pixelSize: 13
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        // The lists take the panel's remaining height rather than a fixed share of the window's, so that no
        // empty band is left under them.
        Item {
            width: parent.width
            height: Math.max(parent.height - y, 300)

            CatalogueList {
                id: systemList

                objectName: "systemKeyList"
                visible: panel.currentTab === 0
                width: parent.width
                height: parent.height
                settings: panel.settings
                chip: panel.chip
                tab: panel.settings ? panel.settings.systemKeys : null
                Accessible.name: Tr.t("systemKey")
            }

            CatalogueList {
                id: keyboardList

                objectName: "keyboardKeyList"
                visible: panel.currentTab === 1
                width: parent.width
                height: systemList.height
                settings: panel.settings
                chip: panel.chip
                tab: panel.settings ? panel.settings.keyboardKeys : null
                Accessible.name: Tr.t("keyboardKey")
            }

            CatalogueList {
                id: instructionList

                objectName: "instructionList"
                visible: panel.currentTab === 2
                width: parent.width
                height: systemList.height
                settings: panel.settings
                chip: panel.chip
                tab: panel.settings ? panel.settings.instructions : null
                rowHeight: 44
                Accessible.name: Tr.t("order")
            }

            Column {
                visible: panel.currentTab === 3
                width: parent.width
                height: parent.height
                spacing: 12

                // A disabled button takes no hover of its own: the column tells the pointer.
                HoverHandler {
                    enabled: !createMacro.enabled
                    cursorShape: Qt.ForbiddenCursor
                }

                OutlineButton {
                    id: createMacro

                    objectName: "createMacro"
                    width: parent.width
                    height: 40
                    text: Tr.t("newMacro")
                    font.pixelSize: 14
                    enabled: panel.settings !== null && panel.settings.canCreateMacro
                    opacity: enabled ? 1 : 0.4
                    onClicked: macroDialog.openOn(panel.settings.createMacro())

                    contentItem: ButtonLabel {
                        text: createMacro.text
                        font.pixelSize: 14
                        icon: Component {
                            PlusSquareIcon {
                                width: 16
                                height: 16
                            }
                        }
                    }
                }

                MacroListPanel {
                    id: macroList

                    objectName: "macroList"
                    width: parent.width
                    height: parent.height - createMacro.height - parent.spacing
                    settings: panel.settings
                    chip: panel.chip
                    onEditRequested: row => macroDialog.openOn(panel.settings.editMacro(row))
                }
            }
        }
    }

    MacroDialog {
        id: macroDialog

        objectName: "macroDialog"
    }
}
