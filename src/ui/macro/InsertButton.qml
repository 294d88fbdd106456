import QtQuick
import Krv512qx

// The "+" beside a macro action that opens the insert menu; turned while its menu is open.
Rectangle {
    id: button

    // Its name for assistive tools: where it inserts.
    property string text
    property bool turned: false
    // A click on it works the editor; a recording leaves it out.
    readonly property bool recordingIgnores: true

    signal clicked

    width: 16
    height: 16
    radius: 8
    color: Theme.accent
    rotation: turned ? 45 : 0
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: text
    Accessible.onPressAction: button.clicked()

    Text {
        anchors.centerIn: parent
        text: "+"
        color: "white"
        font.pixelSize: 13
        font.bold: true
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
