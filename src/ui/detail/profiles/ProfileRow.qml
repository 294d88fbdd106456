import QtQuick
import QtQuick.Controls
import Krv512qx

// One profile in the panel's list: its name (the active one marked by a bar, a background and the accent),
// a small chain while programs are linked to it, and the "more" button whose menu renames it, links it to
// programs, exports or deletes it. The menu opens while the pointer rests
// on the button or on the menu, and from the keyboard.
Item {
    id: row

    required property int position
    required property string profileId
    required property string name
    required property bool active
    required property bool onboard
    required property var links
    // Whether the desktop tells which window is in front: without it links switch nothing, which the
    // row's tooltip says.
    required property bool following
    // An activation is running: every row shows it.
    required property bool loading
    readonly property string shownName: Tr.t(name)

    // Each names the profile by its identity and the name it showed, never by its place in the list.
    signal activateRequested(string profileId, string name)
    signal renameRequested(string profileId, string name)
    signal linkRequested(string profileId, string name)
    signal exportRequested(string profileId, string name)
    signal deleteRequested(string profileId, string name)

    width: parent ? parent.width : 250
    height: 64

    Rectangle {
        anchors.fill: parent
        color: row.active ? Theme.card : (nameArea.containsMouse ? Qt.rgba(1, 1, 1, 0.05) : "transparent")
    }

    Rectangle {
        visible: row.active
        width: 4
        height: parent.height
        color: Theme.accent
    }

    Item {
        id: nameBox

        objectName: "profileRow_" + row.position
        x: 24
        width: moreButton.x - 8 - x
        height: parent.height
        activeFocusOnTab: true
        opacity: row.loading ? 0.5 : 1
        Accessible.role: Accessible.ListItem
        Accessible.name: row.shownName
        Accessible.selectable: true
        Accessible.selected: row.active
        Accessible.description: row.links.length > 0 ? Tr.t("profileLinkedTo", {programs: row.links.join(Tr.t("listSeparator"))}) : ""
        Accessible.onPressAction: row.activateRequested(row.profileId, row.name)
        Keys.onSpacePressed: row.activateRequested(row.profileId, row.name)
        Keys.onReturnPressed: row.activateRequested(row.profileId, row.name)
        Keys.onEnterPressed: row.activateRequested(row.profileId, row.name)

        Row {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: 8

            SingleLineText {
                id: label

                objectName: "profileName_" + row.position
                width: Math.min(implicitWidth, parent.width - (row.loading ? loadingText.width + 8 : 0)
                                - (linkMark.visible ? linkMark.width + 8 : 0))
                // An imported name may hold anything.
                plainText: row.shownName
                color: row.active ? Theme.accent : "white"
                font.pixelSize: 14
                font.bold: row.active
            }

            LinkMark {
                id: linkMark

                objectName: "profileLinked_" + row.position
                visible: row.links.length > 0
                anchors.verticalCenter: parent.verticalCenter
                color: label.color
                opacity: row.following ? 1 : 0.45
            }

            Text {
                id: loadingText

                visible: row.loading
                text: "loading..."
                color: label.color
                font.pixelSize: 14
            }
        }

        // The programs that bring the profile, under its name while the pointer rests there.
        ToolTip {
            id: linkTip

            objectName: "profileLinks_" + row.position
            visible: nameArea.containsMouse && row.links.length > 0
            delay: 500
            y: nameBox.height - 8
            width: Math.min(implicitWidth, 360)
            text: Tr.t("profileLinkedTo", {programs: row.links.join(Tr.t("listSeparator"))})
                  + (row.following ? "" : "\n" + Tr.t("linkProgramsNeedX11"))

            contentItem: Text {
                text: linkTip.text.replace(/[\u0000-\u0009\u000b-\u001f\u007f\u2028\u2029]/g, " ")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "white"
                font.pixelSize: 12
            }

            background: Rectangle {
                radius: 4
                color: Theme.card
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.15)
            }
        }

        MouseArea {
            id: nameArea

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: row.activateRequested(row.profileId, row.name)
        }

        FocusRing {
            target: nameBox
        }
    }

    PressableButton {
        id: moreButton

        objectName: "profileMore_" + row.position
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 40
        padding: 0
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.ButtonMenu
        Accessible.name: Tr.t("moreActions") + " " + row.shownName
        onHoveredChanged: if (hovered) menu.openByPointer()
        onClicked: menu.openByKeyboard()
        Keys.onDownPressed: menu.openByKeyboard()

        // The entries' ids let the keyboard move between them; the style has no content item to defer.
        contentItem: Column { // qmllint disable deferred-property-id
            spacing: 3
            topPadding: (moreButton.height - 3 * 4 - 2 * 3) / 2

            Repeater {
                model: 3

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 4
                    height: 4
                    radius: 2
                    color: "white"
                }
            }
        }

        background: Rectangle {
            radius: 4
            color: moreButton.hovered || moreButton.visualFocus ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
            border.width: moreButton.visualFocus ? 1 : 0
            border.color: "white"
        }
    }

    Popup {
        id: menu

        // Opened by the pointer it leaves the keyboard where it is and closes once the pointer has left
        // both the button and the menu; opened from the keyboard it takes the focus.
        function openByPointer() {
            focus = false
            leaveTimer.stop()
            open()
        }

        function openByKeyboard() {
            focus = true
            open()
            renameItem.enabled ? renameItem.forceActiveFocus() : linkItem.forceActiveFocus()
        }

        readonly property bool pointerInside: moreButton.hovered || menuHover.hovered

        x: moreButton.x + moreButton.width - width + 8
        y: moreButton.y + moreButton.height + 6
        width: Math.max(120, implicitContentWidth + leftPadding + rightPadding)
        padding: 4
        // A press on the row, its own button among it, leaves it open: the button's click then takes it over.
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        onPointerInsideChanged: pointerInside ? leaveTimer.stop() : leaveTimer.restart()
        onClosed: if (focus) moreButton.forceActiveFocus()

        Timer {
            id: leaveTimer

            interval: 200
            onTriggered: if (!menu.pointerInside && !menu.focus) menu.close()
        }

        HoverHandler {
            id: menuHover
        }

        background: Rectangle {
            radius: 6
            color: Theme.card
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.15)

            // The small triangle pointing up at the button.
            Rectangle {
                x: parent.width - 20
                y: -5
                width: 10
                height: 10
                rotation: 45
                color: "white"
                z: -1
            }
        }

        // The entries' ids let the keyboard move between them; the style has no content item to defer.
        contentItem: Column { // qmllint disable deferred-property-id
            ProfileMenuItem {
                id: renameItem

                objectName: "profileRename_" + row.position
                width: parent.width
                text: Tr.t("rename")
                enabled: !row.onboard
                onClicked: {
                    menu.close()
                    row.renameRequested(row.profileId, row.name)
                }
                KeyNavigation.down: linkItem
            }

            ProfileMenuItem {
                id: linkItem

                objectName: "profileLink_" + row.position
                width: parent.width
                text: Tr.t("linkPrograms")
                onClicked: {
                    menu.close()
                    row.linkRequested(row.profileId, row.name)
                }
                KeyNavigation.up: renameItem
                KeyNavigation.down: exportItem
            }

            ProfileMenuItem {
                id: exportItem

                objectName: "profileExport_" + row.position
                width: parent.width
                text: Tr.t("export")
                onClicked: {
                    menu.close()
                    row.exportRequested(row.profileId, row.name)
                }
                KeyNavigation.up: linkItem
                KeyNavigation.down: deleteItem
            }

            ProfileMenuItem {
                id: deleteItem

                objectName: "profileDelete_" + row.position
                width: parent.width
                text: Tr.t("delete")
                enabled: !row.onboard
                onClicked: {
                    menu.close()
                    row.deleteRequested(row.profileId, row.name)
                }
                KeyNavigation.up: exportItem
            }
        }
    }
}
