import QtQuick
import Krv512qx

// Something dragged inside the window (a function on its way from the key settings panel to a button label,
// a macro item to its new place): its name under the pointer. The drag is offered to drop targets that take
// its keys ("keyCode" unless its user sets others); they read the payload from here.
Rectangle {
    id: chip

    property string payload

    property alias text: caption.text

    visible: Drag.active
    width: caption.implicitWidth + 24
    height: 32
    radius: Theme.radius
    color: Theme.accent
    opacity: 0.9
    Drag.keys: ["keyCode"]
    Drag.dragType: Drag.Internal
    Drag.hotSpot.x: width / 2
    Drag.hotSpot.y: height / 2

    Text {
        id: caption

        anchors.centerIn: parent
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 14
    }
}
