pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Krv512qx

// The frame of the detail screen: header with the way back, the model's column, the tab bar with the
// mouse's battery and connection, and one panel per tab. Until a mouse is connected only the background
// shows.
RoutePage {
    id: root

    objectName: "detailPage"
    clip: true

    readonly property DetailViewModel model: Screens.detail(root, Router.query)
    readonly property bool shown: model !== null && model.mouseConnected

    function close() {
        if (model)
            model.close()
    }

    Item {
        id: frame

        objectName: "detailFrame"
        anchors.fill: parent
        visible: root.shown

        Entrance {
            id: header

            objectName: "header"
            animeType: "header"
            z: 2
            width: parent.width
            height: 60

            Rectangle {
                anchors.fill: parent
                color: Theme.background

                // A light shadow under the line.
                Rectangle {
                    anchors.top: parent.bottom
                    width: parent.width
                    height: 6
                    gradient: Gradient {
                        GradientStop {
                            position: 0
                            color: Qt.rgba(0, 0, 0, 0.25)
                        }
                        GradientStop {
                            position: 1
                            color: "transparent"
                        }
                    }
                }

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.line
                }
            }

            Row {
                id: backLink

                // The header, the left column and the tab bar spring away before the home screen replaces them.
                property bool leaving: false

                function goBack() {
                    if (leaving)
                        return
                    leaving = true
                    AnimeManager.leaveAll()
                }

                Connections {
                    target: AnimeManager
                    enabled: backLink.leaving

                    function onAllLeft() {
                        root.model.goBack()
                    }
                }

                objectName: "backButton"
                x: 24
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                activeFocusOnTab: true

                Accessible.role: Accessible.Link
                Accessible.name: Tr.t("myEquipment")
                Accessible.onPressAction: goBack()
                Keys.onSpacePressed: goBack()
                Keys.onReturnPressed: goBack()
                Keys.onEnterPressed: goBack()

                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    sourceSize.width: 40
                    sourceSize.height: 40
                    source: "qrc:/svgs/arrow-left.svg"
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.t("myEquipment")
                    color: "white"
                    font.pixelSize: 16
                    font.bold: true
                }

                TapHandler {
                    cursorShape: Qt.PointingHandCursor
                    onTapped: backLink.goBack()
                }
            }

            FocusRing {
                target: backLink
            }

            Image {
                anchors.right: parent.right
                anchors.rightMargin: 24
                anchors.verticalCenter: parent.verticalCenter
                height: 40
                fillMode: Image.PreserveAspectFit
                source: "qrc:/logo.png"
                sourceSize.height: 80
                smooth: true
            }
        }

        Entrance {
            id: sidebar

            animeType: "sidebar"
            y: 60
            width: 250
            height: root.height - 60

            Rectangle {
                anchors.fill: parent
                color: Theme.background

                Rectangle {
                    anchors.right: parent.right
                    width: 1
                    height: parent.height
                    color: Theme.line
                }
            }

            Column {
                width: parent.width

                Item {
                    width: parent.width
                    height: 60

                    Row {
                        x: 25
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8

                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8
                            height: 8
                            radius: 4
                            color: Theme.online
                        }

                        Text {
                            objectName: "modelName"
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            anchors.verticalCenter: parent.verticalCenter
                            width: 250 - 25 - 25 - 16
                            text: root.model ? root.model.modelName : ""
                            color: "white"
                            font.pixelSize: 20
                            font.bold: true
                            elide: Text.ElideRight
                        }
                    }
                }

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 200
                    height: 1
                    color: Theme.line
                }

                ProfilePanel {
                    objectName: "profilePanel"
                    width: parent.width
                    panel: root.model ? root.model.profilePanel : null
                }
            }
        }

        Item {
            id: main

            x: 250
            y: 60
            width: root.width - 250
            height: sidebar.height

            Entrance {
                id: tabBar

                animeType: "tab"
                x: 12
                y: 12
                width: parent.width - 24
                height: 48

                Row {
                    objectName: "tabBar"
                    height: parent.height
                    Accessible.role: Accessible.PageTabList
                    Accessible.name: root.model ? root.model.modelName : ""

                    Repeater {
                        model: root.model ? root.model.tabs : null

                        DetailTab {
                            objectName: "tab_" + key
                            selected: root.model.selectedTab === key
                            onActivated: root.model.selectTab(key)
                        }
                    }
                }

                Row {
                    objectName: "statusArea"
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    height: 48
                    spacing: 16

                    BatteryIndicator {
                        anchors.verticalCenter: parent.verticalCenter
                        picture: root.model ? root.model.batteryPicture : ""
                        level: root.model ? root.model.battery : 0
                    }

                    ConnectionBadge {
                        anchors.verticalCenter: parent.verticalCenter
                        wired: root.model ? root.model.wired : false
                    }
                }
            }

            // Every panel lives as long as the frame; only the chosen one is shown.
            Item {
                x: 12
                y: tabBar.y + 48 + 16
                width: parent.width - 24
                height: parent.height - y - 12

                Repeater {
                    model: root.model ? root.model.tabs : null

                    Entrance {
                        id: panel

                        required property string key
                        required property string view
                        required property string entrance
                        required property QtObject viewModel
                        readonly property bool current: root.model.selectedTab === key

                        objectName: "panel_" + key
                        animeType: entrance
                        trigger: root.shown && current
                        visible: false
                        width: parent.width
                        height: parent.height
                        transformOrigin: Item.Center

                        Rectangle {
                            anchors.fill: parent
                            radius: Theme.radius
                            color: Theme.card
                            opacity: 0.55
                        }

                        // A window smaller than a tab's content scrolls it; the tab lays out in what it is given,
                        // down to the least size it names.
                        Flickable {
                            id: scroller

                            readonly property bool revealsFocus: true
                            readonly property Item content: loader.item as Item

                            objectName: "scroller_" + panel.key
                            anchors.fill: parent
                            clip: contentWidth > width || contentHeight > height
                            contentWidth: Math.max(width, content ? content.implicitWidth : 0)
                            contentHeight: Math.max(height, content ? content.implicitHeight : 0)
                            boundsBehavior: Flickable.StopAtBounds
                            // The wheel and the bars scroll; a press on the content is the content's own.
                            interactive: false
                            ScrollBar.vertical: ScrollBar {
                                policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                            }
                            ScrollBar.horizontal: ScrollBar {
                                policy: scroller.contentWidth > scroller.width ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                            }

                            // Lists inside take the wheel first; elsewhere it scrolls the tab, within its ends.
                            WheelHandler {
                                enabled: scroller.contentHeight > scroller.height
                                onWheel: event => {
                                    const furthest = scroller.contentHeight - scroller.height
                                    scroller.contentY = Math.max(0, Math.min(furthest, scroller.contentY - event.angleDelta.y / 2))
                                }
                            }

                            Loader {
                                id: loader

                                objectName: "content_" + panel.key
                                width: scroller.contentWidth
                                height: scroller.contentHeight
                                source: panel.view
                                onLoaded: {
                                    const content = item as TabPanel
                                    content.viewModel = panel.viewModel
                                    content.current = Qt.binding(() => panel.current)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
