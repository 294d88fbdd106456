pragma ComponentBehavior: Bound

import QtQuick

// One listed device: its name (or "未知设备") over the product picture. It lifts and glows under the
// pointer, lifts with a ring when it has the keyboard's focus; a click, Enter or Space opens the device.
// Shadow, glow (sixteen outlines), name and picture are drawn once into a layer over the star field.
Layered {
    id: card

    required property string label
    required property string productName

    signal activated

    width: 240 + 32
    // Whole pixels, whatever the font's line height: the card's layer is then blended one to one at every
    // frame of the star field behind it, not scaled by a fraction of a pixel.
    height: Math.ceil(content.height) + 48 + 32
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: card.activated()
    Keys.onReturnPressed: card.activated()
    Keys.onEnterPressed: card.activated()
    Keys.onSpacePressed: card.activated()

    Item {
        id: face

        x: 16
        y: 16 + (area.containsMouse || card.activeFocus ? -5 : 0)
        width: 240
        height: content.height + 48

        Behavior on y {
            NumberAnimation {
                duration: 200
                easing.type: Easing.OutCubic
            }
        }

        Shadow {
            anchors.fill: parent
            radius: Theme.radius
            spread: 4
            strength: 0.35
            layered: false
        }

        Rectangle {
            id: surface

            anchors.fill: parent
            radius: Theme.radius
            clip: true
            color: area.containsMouse ? Theme.deviceCardHover : Theme.deviceCard

            // The inner glow: outlines fading inwards.
            Repeater {
                model: area.containsMouse ? 16 : 0

                Rectangle {
                    required property int index
                    x: index
                    y: index
                    width: surface.width - 2 * index
                    height: surface.height - 2 * index
                    radius: Math.max(0, Theme.radius - index)
                    color: "transparent"
                    border.width: 1
                    border.color: Qt.rgba(Theme.glow.r, Theme.glow.g, Theme.glow.b, 0.45 * Math.pow(1 - index / 16, 2))
                }
            }
        }

        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: Theme.radius + 3
            color: "transparent"
            border.width: 2
            border.color: Theme.glow
            visible: card.activeFocus
        }

        Column {
            id: content

            x: 24
            y: 24
            width: parent.width - 48
            spacing: 16

            Text {
                width: parent.width
                text: card.label
                color: area.containsMouse ? Theme.brightText : Theme.text
                font.pixelSize: 20
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
            }

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 160
                height: 160 * 1552 / 812
                source: "qrc:/products/mouse_k512.png"
                sourceSize.width: 320
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                smooth: true
                mipmap: true
                Accessible.name: "设备图片"
            }
        }

        MouseArea {
            id: area

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: card.activated()
        }
    }
}
