pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Krv512qx

// The DPI levels side by side, the slider for the selected one and the way back to the model's levels.
TabPanel {
    id: panel

    readonly property DpiTabViewModel dpi: viewModel as DpiTabViewModel

    // Narrow, the levels go onto more rows and the slider shortens; what is left over scrolls.
    implicitWidth: 420
    implicitHeight: content.implicitHeight + 48

    Column {
        id: content

        objectName: "dpiContent"
        visible: panel.dpi !== null
        anchors.fill: parent
        anchors.margins: 24
        spacing: 32

        Item {
            width: parent.width
            height: 36

            OutlineButton {
                id: restore

                objectName: "dpiRestoreDefaults"
                anchors.right: parent.right
                width: Math.max(160, implicitWidth)
                height: 36
                text: Tr.t("restDefaultSetting")
                font.weight: Font.Normal
                onClicked: panel.dpi.restoreDefaults()

                contentItem: Row {
                    spacing: 8

                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        sourceSize.width: 32
                        sourceSize.height: 32
                        source: "qrc:/svgs/reset.svg"
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: restore.text
                        font: restore.font
                        color: "white"
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: Math.max(20 + 8 + 50 + 16 + 32, levelRow.height)

            Flow {
                id: levelRow

                // Every level's column is as wide as the selected one's label needs, so that the boxes stand
                // evenly whichever level is in use.
                readonly property real columnWidth: Math.max(112, 18 + 10 + currentLabel.advanceWidth)
                // As many as fit, the rows as even as they can be (three and three rather than five and one).
                readonly property int fitting: Math.max(1, Math.min(levels.count, Math.floor((parent.width - 2 * padding + spacing) / (columnWidth + spacing))))
                readonly property int perRow: Math.ceil(levels.count / Math.ceil(levels.count / fitting))

                objectName: "dpiLevels"
                anchors.horizontalCenter: parent.horizontalCenter
                width: perRow * (columnWidth + spacing) - spacing + 2 * padding
                padding: 16
                spacing: 16

                TextMetrics {
                    id: currentLabel

                    text: Tr.t("currentDpi")
                    font.pixelSize: 16
                    font.weight: Font.Medium
                }

                Repeater {
                    id: levels

                    model: panel.dpi ? panel.dpi.levels : null

                    Column {
                        id: level

                        required property int levelIndex
                        required property int dpiValue
                        required property color levelColor
                        required property color backgroundColor
                        required property bool selected

                        width: levelRow.columnWidth
                        spacing: 8

                        AccentRadioButton {
                            id: choice

                            objectName: "dpiLevel_" + level.levelIndex
                            height: 20
                            checked: level.selected
                            text: level.selected ? Tr.t("currentDpi") : ""
                            font.pixelSize: 16
                            font.weight: Font.Medium
                            Accessible.role: Accessible.RadioButton
                            Accessible.name: "DPI " + (level.levelIndex + 1) + ": " + level.dpiValue
                            onToggled: {
                                panel.dpi.chooseLevel(level.levelIndex)
                                checked = Qt.binding(() => level.selected)
                            }

                            contentItem: Text {
                                leftPadding: choice.indicator.width + choice.spacing
                                verticalAlignment: Text.AlignVCenter
                                text: choice.text
                                font: choice.font
                                color: level.levelColor
                            }
                        }

                        Rectangle {
                            width: 112
                            height: 50
                            radius: Theme.radius
                            color: level.backgroundColor
                            border.width: level.selected ? 1 : 0
                            border.color: level.levelColor

                            TextField {
                                id: box

                                // The text the box commits: what was typed into the selected box, the edit
                                // value from any other.
                                function commit() {
                                    // A box that loses its focus as the screen goes away has nothing to commit.
                                    if (!panel.dpi)
                                        return
                                    panel.dpi.commitText(readOnly ? String(panel.dpi.editValue) : text)
                                    text = Qt.binding(() => box.shownValue)
                                }

                                readonly property string shownValue: String(level.selected ? panel.dpi.editValue
                                                                                           : level.dpiValue)

                                objectName: "dpiValue_" + level.levelIndex
                                anchors.fill: parent
                                padding: 8
                                readOnly: !level.selected
                                text: shownValue
                                horizontalAlignment: TextInput.AlignHCenter
                                verticalAlignment: TextInput.AlignVCenter
                                color: level.levelColor
                                selectionColor: level.levelColor
                                selectedTextColor: "white"
                                selectByMouse: true
                                inputMethodHints: Qt.ImhDigitsOnly
                                maximumLength: 12
                                font.pixelSize: level.selected ? 16 : 14
                                font.bold: level.selected
                                Accessible.role: Accessible.EditableText
                                Accessible.name: "DPI " + (level.levelIndex + 1) + ": " + text
                                Keys.onReturnPressed: commit()
                                Keys.onEnterPressed: commit()
                                onActiveFocusChanged: if (!activeFocus)
                                                          commit()

                                background: FocusRing {
                                    target: box
                                }
                            }
                        }
                    }
                }
            }

            Text {
                objectName: "dpiNoLevels"
                visible: panel.dpi !== null && !panel.dpi.hasLevels
                anchors.centerIn: parent
                // The same words in every language.
                text: "No DPI groups available."
                color: "white"
                font.pixelSize: 16
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            leftPadding: 12
            rightPadding: 12
            spacing: 16

            Text {
                id: slowLabel

                anchors.verticalCenter: parent.verticalCenter
                text: Tr.t("slow")
                color: "white"
                font.pixelSize: Theme.smallText
            }

            AccentSlider {
                id: slider

                objectName: "dpiSlider"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(600, content.width - slowLabel.width - fastLabel.width - 2 * 16 - 2 * 12)
                height: 30
                padding: 0
                from: panel.dpi ? panel.dpi.minimum : 0
                to: panel.dpi ? panel.dpi.maximum : 0
                stepSize: 1
                hoverEnabled: true
                value: panel.dpi ? panel.dpi.sliderValue : from
                label: slowLabel.text + " – " + fastLabel.text
                Accessible.role: Accessible.Slider
                keyPressed: key => panel.dpi?.pressSliderKey(key) ?? false
                onMoved: panel.dpi.dragSlider(Math.round(value))
                onCommitted: position => panel.dpi.commitSlider(Math.round(position))
                onKeysSettled: panel.dpi?.settleSlider()

                background: Item {
                    width: slider.width
                    height: slider.height

                    Rectangle {
                        y: (parent.height - height) / 2
                        width: parent.width
                        height: 24
                        radius: 12
                        color: "#e0e0e0"

                        Rectangle {
                            width: Math.max(height, slider.visualPosition * parent.width)
                            height: parent.height
                            radius: 12
                            color: panel.dpi ? panel.dpi.selectedColor : "#0066FF"
                        }
                    }

                    // The marks sit over the slider and leave the pointer to it.
                    Repeater {
                        model: panel.dpi ? panel.dpi.sliderMarks : []

                        Text {
                            required property int modelData

                            x: (modelData - slider.from) / Math.max(1, slider.to - slider.from) * slider.width - width / 2
                            y: -24
                            text: modelData
                            color: "white"
                            font.pixelSize: 14

                            Rectangle {
                                x: parent.width / 2 - 4
                                y: 24 + 10
                                width: 8
                                height: 8
                                radius: 4
                                color: "white"
                                opacity: 0.4
                            }
                        }
                    }
                }

                handle: Rectangle {
                    x: slider.visualPosition * (slider.width - width)
                    y: (slider.height - height) / 2
                    width: 24
                    height: 24
                    radius: 12
                    color: "white"
                    border.width: slider.visualFocus ? 3 : 2
                    border.color: panel.dpi ? panel.dpi.selectedColor : "#0066FF"

                    Shadow {
                        z: -1
                        anchors.fill: parent
                        radius: 12
                        spread: slider.hovered || slider.pressed ? 8 : 4
                        strength: slider.hovered || slider.pressed ? 0.3 : 0.2
                        offsetY: slider.hovered || slider.pressed ? 4 : 2
                    }
                }
            }

            Text {
                id: fastLabel

                anchors.verticalCenter: parent.verticalCenter
                text: Tr.t("fast")
                color: "white"
                font.pixelSize: Theme.smallText
            }
        }

        Text {
            objectName: "dpiTips"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Tips：" + Tr.t("dpiTips")
            color: "white"
            font.pixelSize: Theme.smallText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
