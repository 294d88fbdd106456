import QtQuick
import QtQuick.Controls
import Krv512qx

// The language button and the list it opens.
Item {
    id: menu

    implicitWidth: 120
    implicitHeight: 36

    Rectangle {
        id: button

        objectName: "languageButton"
        anchors.fill: parent
        activeFocusOnTab: true

        Accessible.role: Accessible.ButtonMenu
        Accessible.name: label.text
        Accessible.onPressAction: list.open()
        Keys.onSpacePressed: list.open()
        Keys.onReturnPressed: list.open()
        Keys.onEnterPressed: list.open()
        Keys.onDownPressed: list.open()
        radius: 6
        color: area.containsMouse ? Qt.rgba(1, 1, 1, 0.16) : Qt.rgba(1, 1, 1, 0.08)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.25)

        Text {
            id: label

            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: I18n.lang === "zh_CN" ? "简体中文" : "English"
            color: "white"
            font.pixelSize: 14
        }

        // The downward chevron.
        Item {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 10
            height: 6

            Rectangle {
                x: 0
                y: 2
                width: 7
                height: 1.8
                radius: 1
                color: "white"
                rotation: 40
            }

            Rectangle {
                x: 4
                y: 2
                width: 7
                height: 1.8
                radius: 1
                color: "white"
                rotation: -40
            }
        }

        MouseArea {
            id: area

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: list.open()
        }

        FocusRing {
            target: button
        }
    }

    Connections {
        target: (list.contentItem as Loader).item as LanguageChoices

        function onChosen() {
            list.close()
        }
    }

    Popup {
        id: list

        y: menu.height + 4
        width: 120
        padding: 4
        // Tab stays inside while it is open, Escape closes it, and the keyboard starts at the language in use.
        focus: true
        onOpened: {
            const choices = (contentItem as Loader).item as LanguageChoices
            if (choices)
                choices.focusChosen()
        }
        onClosed: button.forceActiveFocus()
        // Built when first opened.
        contentItem: Loader {
            active: list.opened || item !== null
            sourceComponent: LanguageChoices {}
        }

        background: Rectangle {
            color: "white"
            radius: 6

            Shadow {
                z: -1
                anchors.fill: parent
                radius: 6
                spread: 14
                strength: 0.5
                offsetY: 6
            }
        }
    }
}
