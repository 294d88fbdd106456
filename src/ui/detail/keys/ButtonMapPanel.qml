import QtQuick
import Krv512qx

// The key assignment tab: the mouse with a label per button. A click on a label chooses the button and
// opens the key settings panel beside the picture (one share of the width to the picture's two); Enter on
// a label does the same and hands the keyboard to the panel. A label whose button does not do its factory
// function offers to restore it; "Reset to default" restores them all after a confirmation.
TabPanel {
    id: panel

    readonly property KeyMapViewModel map: viewModel as KeyMapViewModel
    readonly property KeySettingsViewModel settings: map ? map.settings : null
    readonly property bool settingsOpen: settings !== null && settings.open

    // The mouse with its button labels at either side, and the reset button under it, at full size.
    readonly property real pictureWidth: 252 + 2 * 180
    readonly property real pictureHeight: 476 + 20 + 40
    // In a small window the picture shrinks down to this before the tab scrolls.
    readonly property real leastPictureScale: 0.7
    readonly property real settingsWidth: settingsOpen ? Math.max(width / 3, 336 + 16) : 0
    readonly property real pictureScale: Math.max(leastPictureScale, Math.min(1, (height - 24) / pictureHeight,
                                                                              (width - settingsWidth) / pictureWidth))

    implicitWidth: (settingsOpen ? 336 + 16 : 0) + pictureWidth * leastPictureScale
    implicitHeight: Math.max(pictureHeight * leastPictureScale + 24, settingsOpen ? 300 + 16 : 0)

    Item {
        id: settingsArea

        width: panel.settingsWidth
        height: panel.height

        Entrance {
            objectName: "keySettingsArea"
            animeType: "mouseKey"
            trigger: panel.settingsOpen
            visible: false
            anchors.horizontalCenter: parent.horizontalCenter
            // Centred where it fits; in a low window its tabs stay in view and its foot is cut.
            y: Math.max(0, (parent.height - height) / 2)
            width: settingsPanel.width
            height: settingsPanel.height

            KeySettingsPanel {
                id: settingsPanel

                objectName: "keySettingsPanel"
                // As high as the window less 180 px, within the tab.
                height: Math.min(Math.max(panel.Window.height - 180, 300), panel.height - 16)
                settings: panel.settings
                chip: dragChip
                onLeaveRequested: panel.focusSelectedLabel()
            }
        }
    }

    Item {
        id: pictureArea

        x: settingsArea.width
        width: panel.width - x
        height: panel.height

        // Shrunk as a whole where the window is small, so that every label stays in reach.
        Item {
            anchors.centerIn: parent
            width: 252
            height: panel.pictureHeight
            scale: panel.pictureScale

            Entrance {
                objectName: "keyMapArea"
                // The alternative layout's picture does not play it.
                trigger: panel.current || (panel.map !== null && panel.map.alternativeLayout)
                visible: panel.map !== null && panel.map.hasKeys
                anchors.fill: parent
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
                        id: labels

                        model: panel.map ? panel.map.labels : null

                        KeyLabel {
                            onChosen: (index, byKeyboard) => panel.choose(index, byKeyboard)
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
        }
    }

    // Carries a dragged function over the whole tab, above the panel and the picture.
    DragChip {
        id: dragChip

        z: 10
    }

    function choose(index, byKeyboard) {
        map.select(index)
        if (byKeyboard && settingsOpen)
            settingsPanel.takeFocus()
    }

    function focusSelectedLabel() {
        const label = labels.itemAt(map.selected) as KeyLabel
        if (label)
            label.takeFocus()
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
