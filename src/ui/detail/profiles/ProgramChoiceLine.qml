import QtQuick
import Krv512qx

// One program of the link dialog, ticked with a click, Space or an assistive tool's toggle: its icon and
// name as the desktop gives them, and under them the name the link keeps with the program's names it
// matches, or the other profile that has the program.
AccentCheckBox {
    id: line

    required property int index
    required property string link
    required property string title
    required property string picture
    required property var matched
    required property bool ticked
    required property string heldBy

    // The dialog stores the tick; the line shows it as the model gives it back.
    signal toggledTo(string link, bool ticked)

    readonly property string detail: {
        if (heldBy.length > 0)
            return Tr.t("programLinkedElsewhere", {profile: Tr.t(heldBy)})
        // Without a window there is no desktop entry either: the title is the link already.
        if (matched.length === 0)
            return Tr.t("programNoWindow")
        return link + " · " + Tr.t("programMatchesBy", {names: matched.map(key => Tr.t(key)).join(Tr.t("listSeparator"))})
    }

    objectName: "programChoice_" + index
    height: 52
    leftPadding: 12
    rightPadding: 12
    checked: ticked
    enabled: heldBy.length === 0
    focusPolicy: Qt.StrongFocus
    Accessible.name: title
    Accessible.description: detail
    onToggled: toggledTo(link, checked)
    // A toggle replaces the binding to the model's tick.
    onTickedChanged: checked = ticked

    background: Rectangle {
        color: line.hovered && line.enabled ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
        border.width: line.visualFocus ? 2 : 0
        border.color: Theme.accent
    }

    // The picture's fallback and the texts' place need the ids; the style has no content item to defer.
    contentItem: Item { // qmllint disable deferred-property-id
        implicitHeight: 52

        Item {
            id: iconBox

            // Right of the 18 px indicator and the spacing after it.
            x: 18 + line.spacing + 2
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28

            Image {
                id: picture

                anchors.fill: parent
                source: line.picture.length > 0 ? "image://programicon/" + encodeURIComponent(line.picture) : ""
                sourceSize.width: 56
                sourceSize.height: 56
                fillMode: Image.PreserveAspectFit
                asynchronous: false
            }

            // A program whose desktop entry gives no icon shows its initial.
            Rectangle {
                visible: picture.status !== Image.Ready
                anchors.fill: parent
                radius: 6
                color: Qt.rgba(1, 1, 1, 0.14)

                Text {
                    anchors.centerIn: parent
                    text: line.title.length > 0 ? line.title.charAt(0).toUpperCase() : "?"
                    color: "white"
                    font.pixelSize: 14
                    font.bold: true
                }
            }
        }

        Column {
            x: iconBox.x + iconBox.width + 10
            width: parent.width - x
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            opacity: line.enabled ? 1 : 0.55

            SingleLineText {
                objectName: "programChoiceTitle"
                width: parent.width
                plainText: line.title
                color: "white"
                font.pixelSize: 14
            }

            SingleLineText {
                objectName: "programChoiceDetail"
                width: parent.width
                plainText: line.detail
                color: Theme.mutedText
                font.pixelSize: 12
            }
        }
    }
}
