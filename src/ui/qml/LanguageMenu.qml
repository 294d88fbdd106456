import QtQuick
import QtQuick.Controls
import Krv512qx

// The two selectable languages. Their labels are the languages' own names in every language.
Item {
    id: menu

    readonly property var choices: [{label: "简体中文", value: "zh_CN"}, {label: "English", value: "en_US"}]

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

    Popup {
        id: list

        y: menu.height + 4
        width: 120
        padding: 4
        // Tab stays inside while it is open, Escape closes it, and the keyboard starts at the language in use.
        focus: true
        onOpened: {
            const chosen = contentItem.item ? contentItem.item.chosen() : null
            if (chosen)
                chosen.forceActiveFocus()
        }
        onClosed: button.forceActiveFocus()
        // Built when first opened.
        contentItem: Loader {
            active: list.opened || item !== null
            sourceComponent: Column {
                id: choices

                function chosen() {
                    for (let i = 0; i < choiceList.count; ++i) {
                        if (choiceList.itemAt(i).checked)
                            return choiceList.itemAt(i)
                    }
                    return null
                }

                function focusAt(index) {
                    const choice = choiceList.itemAt(index)
                    if (choice)
                        choice.forceActiveFocus(Qt.TabFocusReason)
                }

                Repeater {
                    id: choiceList

                    model: menu.choices

                    RadioDelegate {
                        id: choice

                        required property var modelData
                        required property int index
                        objectName: "language_" + modelData.value
                        width: 112
                        height: 34
                        leftPadding: 10
                        text: modelData.label
                        checked: I18n.lang === modelData.value
                        font.pixelSize: 14

                        function choose() {
                            I18n.changeLanguage(modelData.value)
                            list.close()
                        }

                        onClicked: choose()
                        Accessible.name: text
                        Accessible.onPressAction: choose()
                        Accessible.onToggleAction: choose()
                        Keys.onReturnPressed: choose()
                        Keys.onEnterPressed: choose()
                        Keys.onUpPressed: choices.focusAt(index - 1)
                        Keys.onDownPressed: choices.focusAt(index + 1)

                        // The theme's radio: an accent ring, filled with a white dot when chosen.
                        indicator: Rectangle {
                            x: choice.leftPadding
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            height: 16
                            radius: 8
                            color: choice.checked ? Theme.accent : "white"
                            border.width: 1.5
                            border.color: Theme.accent

                            Rectangle {
                                anchors.centerIn: parent
                                visible: choice.checked
                                width: 6
                                height: 6
                                radius: 3
                                color: "white"
                            }
                        }

                        contentItem: Text {
                            leftPadding: 16 + 8
                            text: choice.text
                            font: choice.font
                            color: "#1A202C"
                            verticalAlignment: Text.AlignVCenter
                        }

                        background: Rectangle {
                            radius: 4
                            color: choice.hovered || choice.activeFocus ? "#f1f1f3" : "white"
                            border.width: choice.visualFocus ? 2 : 0
                            border.color: Theme.accent
                        }
                    }
                }
            }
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
