import QtQuick
import QtQuick.Dialogs
import Krv512qx

// The detail screen's left column below the model name: Create and Import, then the product's profiles.
// The dialogs and the desktop's file choosers it opens are its own.
Column {
    id: profilePanel

    property ProfilePanelViewModel panel

    width: 250

    Row {
        leftPadding: 24
        rightPadding: 24
        topPadding: 14
        bottomPadding: 14
        spacing: 8

        // A disabled button takes no hover of its own: the row tells the pointer that nothing can be added.
        HoverHandler {
            enabled: profilePanel.panel ? !profilePanel.panel.canAdd : false
            cursorShape: Qt.ForbiddenCursor
        }

        PrimaryButton {
            objectName: "createProfile"
            width: 96
            height: 40
            leftPadding: 8
            rightPadding: 8
            text: Tr.t("createConfig")
            font.pixelSize: 14
            font.weight: Font.Normal
            enabled: profilePanel.panel ? profilePanel.panel.canAdd : false
            opacity: enabled ? 1 : 0.4
            onClicked: createDialog.openEmpty()

            contentItem: ButtonLabel {
                text: Tr.t("createConfig")
                font.pixelSize: 14
                icon: plusIcon
            }
        }

        OutlineButton {
            objectName: "importProfile"
            width: 96
            height: 40
            leftPadding: 8
            rightPadding: 8
            text: Tr.t("import")
            font.pixelSize: 14
            enabled: profilePanel.panel ? profilePanel.panel.canAdd : false
            opacity: enabled ? 1 : 0.4
            onClicked: importChooser.open()

            contentItem: ButtonLabel {
                text: Tr.t("import")
                font.pixelSize: 14
                icon: importIcon
            }
        }
    }

    // A list view rather than a repeater: it lays its rows out afresh whenever the list is replaced.
    ListView {
        objectName: "profileList"
        width: parent.width
        height: contentHeight
        interactive: false
        Accessible.role: Accessible.List
        Accessible.name: Tr.t("profileList")
        model: profilePanel.panel ? profilePanel.panel.profiles : null

        delegate: ProfileRow {
            onActivateRequested: (profileId, name) => profilePanel.panel.activate(profileId, name)
            onRenameRequested: (profileId, name) => renameDialog.openFor(profileId, name)
            onLinkRequested: (profileId, name) => {
                if (!linkDialog.openFor(profileId, name))
                    profilePanel.panel.tellGone()
            }
            onExportRequested: (profileId, name) => profilePanel.exportProfile(profileId, name)
            onDeleteRequested: (profileId, name) => {
                if (profilePanel.panel.mayDelete(profileId, name))
                    deleteDialog.openFor(profileId, name)
            }
        }
    }

    function exportProfile(profileId, name) {
        exportChooser.profileId = profileId
        exportChooser.profileName = name
        exportChooser.selectedFile = profilePanel.panel.folder + "/" + encodeURIComponent(profilePanel.panel.exportFileName(name))
        exportChooser.open()
    }

    Component {
        id: plusIcon

        Item {
            width: 16
            height: 16

            Rectangle {
                anchors.centerIn: parent
                width: 12
                height: 2
                radius: 1
                color: "white"
            }

            Rectangle {
                anchors.centerIn: parent
                width: 2
                height: 12
                radius: 1
                color: "white"
            }
        }
    }

    // An arrow down into a tray.
    Component {
        id: importIcon

        Item {
            width: 16
            height: 16

            Rectangle {
                x: 7
                y: 1
                width: 2
                height: 9
                radius: 1
                color: "white"
            }

            Rectangle {
                x: 4.5
                y: 5.5
                width: 6
                height: 2
                radius: 1
                rotation: 45
                color: "white"
            }

            Rectangle {
                x: 5.5
                y: 5.5
                width: 6
                height: 2
                radius: 1
                rotation: -45
                color: "white"
            }

            Rectangle {
                x: 1
                y: 11
                width: 2
                height: 4
                radius: 1
                color: "white"
            }

            Rectangle {
                x: 13
                y: 11
                width: 2
                height: 4
                radius: 1
                color: "white"
            }

            Rectangle {
                x: 1
                y: 13
                width: 14
                height: 2
                radius: 1
                color: "white"
            }
        }
    }

    CreateProfileDialog {
        id: createDialog

        panel: profilePanel.panel
    }

    RenameProfileDialog {
        id: renameDialog

        panel: profilePanel.panel
    }

    ProgramLinksDialog {
        id: linkDialog

        panel: profilePanel.panel
    }

    DeleteProfileDialog {
        id: deleteDialog

        panel: profilePanel.panel
    }

    FileDialog {
        id: importChooser

        objectName: "importChooser"
        title: Tr.t("importProfileFile")
        fileMode: FileDialog.OpenFile
        nameFilters: [Tr.t("profileFiles")]
        currentFolder: profilePanel.panel ? profilePanel.panel.folder : ""
        onAccepted: profilePanel.panel.importFrom(selectedFile)
    }

    FileDialog {
        id: exportChooser

        property string profileId
        property string profileName

        objectName: "exportChooser"
        title: Tr.t("exportProfileFile")
        fileMode: FileDialog.SaveFile
        defaultSuffix: "json"
        nameFilters: [Tr.t("profileFiles")]
        currentFolder: profilePanel.panel ? profilePanel.panel.folder : ""
        onAccepted: profilePanel.panel.exportTo(profileId, profileName, selectedFile)
    }
}
