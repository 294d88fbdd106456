import QtQuick
import QtQuick.Controls
import Krv512qx

// "Link to programs…": the programs that have a window now and the profile's own links, to tick, and a
// field for a program whose window is not open. Each line tells by which of the program's names its link
// matches. OK stores the ticks; a refusal keeps the dialog open and says why.
ModalDialog {
    id: dialog

    property ProfilePanelViewModel panel
    readonly property ProgramLinksViewModel links: panel ? panel.links : null
    property string profileId
    // The name the profile had when the dialog opened: with the id, it names the profile.
    property string profileName
    // The refusal to show under the list, from the last confirmation: {key, values}, empty for none.
    property var refused: ({})

    // A refusal's text in the current language; the profile it names may be the onboard one, whose name is
    // a catalogue key.
    function told(refusal) {
        if (!refusal || !refusal.key)
            return ""
        const values = Object.assign({}, refusal.values)
        if (values.profile !== undefined)
            values.profile = Tr.t(values.profile)
        return Tr.t(refusal.key, values)
    }

    function openFor(id, name) {
        if (!dialog.links || !dialog.links.openFor(id, name))
            return false
        profileId = id
        profileName = name
        refused = {}
        nameField.text = ""
        open()
        choiceList.forceLayout()
        // The first program that can be ticked, or the name field when none can.
        for (let i = 0; i < choiceList.count; ++i) {
            const line = choiceList.itemAtIndex(i)
            if (line && line.enabled) {
                choiceList.positionViewAtIndex(i, ListView.Contain)
                line.forceActiveFocus()
                return true
            }
        }
        nameField.forceActiveFocus()
        return true
    }

    function addTyped() {
        refused = dialog.links.add(nameField.text)
        if (!refused.key) {
            nameField.text = ""
            choiceList.positionViewAtEnd()
        }
    }

    objectName: "programLinksDialog"
    width: Math.min(560, parent ? parent.width - 48 : 560)
    title: Tr.t("linkProgramsTitle", {profile: Tr.t(dialog.profileName)})
    confirmText: Tr.t("ok")
    confirmEnabled: dialog.links ? dialog.links.edited : false
    closesOnConfirm: false
    onConfirmed: {
        refused = dialog.panel.saveLinks()
        if (!refused.key) {
            dialog.answered = true
            dialog.close()
        }
    }

    Column {
        width: parent.width
        spacing: 14

        Text {
            width: parent.width
            text: Tr.t("linkProgramsHint")
            color: Theme.mutedText
            font.pixelSize: 13
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        // Where the desktop does not tell which window is in front, links are kept but nothing switches.
        Rectangle {
            objectName: "programLinksUnavailable"
            visible: dialog.links ? !dialog.links.following : false
            width: parent.width
            height: visible ? unavailableText.implicitHeight + 20 : 0
            radius: 6
            color: Qt.rgba(0.84, 0.27, 0.27, 0.16)
            border.width: 1
            border.color: Theme.error

            Text {
                id: unavailableText

                x: 10
                y: 10
                width: parent.width - 20
                text: Tr.t("linkProgramsNeedX11")
                color: "white"
                font.pixelSize: 13
                wrapMode: Text.Wrap
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
        }

        Rectangle {
            width: parent.width
            // Every line on a large window; on a small one the list scrolls and the buttons stay in view.
            height: Math.max(56, Math.min(choiceList.contentHeight, dialog.parent ? dialog.parent.height - 470 : 320)) + 2
            radius: 6
            color: Qt.rgba(1, 1, 1, 0.04)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.12)

            ListView {
                id: choiceList

                objectName: "programChoices"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: true
                Accessible.role: Accessible.List
                Accessible.name: Tr.t("linkProgramsList")
                model: dialog.links ? dialog.links.choices : null
                ScrollBar.vertical: ScrollBar {
                    policy: choiceList.contentHeight > choiceList.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                }

                delegate: ProgramChoiceLine {
                    width: ListView.view.width
                    onToggledTo: (link, ticked) => dialog.links.setTicked(link, ticked)
                }

                Text {
                    objectName: "programChoicesEmpty"
                    visible: choiceList.count === 0
                    anchors.fill: parent
                    anchors.margins: 12
                    text: Tr.t("linkProgramsNone")
                    color: Theme.mutedText
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                    verticalAlignment: Text.AlignVCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        Column {
            width: parent.width
            spacing: 6

            Row {
                width: parent.width
                spacing: 10

                TextField {
                    id: nameField

                    readonly property var error: dialog.links ? dialog.links.nameError(text) : ({})

                    objectName: "programNameField"
                    width: parent.width - addButton.width - parent.spacing
                    height: 40
                    leftPadding: 10
                    rightPadding: 10
                    color: "white"
                    placeholderText: Tr.t("linkProgramsName")
                    placeholderTextColor: Qt.rgba(1, 1, 1, 0.45)
                    selectByMouse: true
                    font.pixelSize: 14
                    maximumLength: 255
                    Accessible.role: Accessible.EditableText
                    Accessible.name: Tr.t("linkProgramsName")
                    Accessible.description: dialog.told(error)
                    onAccepted: if (addButton.enabled) dialog.addTyped()

                    background: Rectangle {
                        radius: 6
                        color: Qt.rgba(1, 1, 1, 0.06)
                        border.width: 1
                        border.color: nameField.error.key ? "#E53E3E"
                                                          : (nameField.activeFocus ? "#0066FF" : Qt.rgba(1, 1, 1, 0.3))
                    }
                }

                OutlineButton {
                    id: addButton

                    objectName: "programNameAdd"
                    width: Math.max(80, implicitWidth)
                    height: 40
                    text: Tr.t("linkProgramsAdd")
                    font.pixelSize: 14
                    enabled: nameField.text.trim().length > 0 && !nameField.error.key
                    opacity: enabled ? 1 : 0.4
                    onClicked: dialog.addTyped()
                }
            }

            Text {
                objectName: "programLinksError"
                readonly property string shown: dialog.told(nameField.error) || dialog.told(dialog.refused)

                visible: shown.length > 0
                width: parent.width
                text: shown
                color: "#E53E3E"
                font.pixelSize: 12
                wrapMode: Text.Wrap
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
        }

        Text {
            width: parent.width
            text: Tr.t("linkProgramsConnections")
            color: Theme.mutedText
            font.pixelSize: 12
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
