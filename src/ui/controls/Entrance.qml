import QtQuick
import Krv512qx

// An element with an entrance animation of the given type. It enters whenever it comes into view and again
// each time its trigger turns true; a false trigger hides it.
Item {
    id: element

    property string animeType: "content"
    property bool trigger: true
    // Animated by AnimeManager.
    property real shiftX: 0
    property real shiftY: 0

    // Also the binding's replay for its owner (the key tab's entrance).
    function start() {
        visible = true
        enterLater()
    }

    function enterLater() {
        // Qt's type information declares callLater a property, so qmllint cannot tell that it is a method.
        Qt.callLater(enter) // qmllint disable type
    }

    function enter() {
        AnimeManager.add(element, animeType)
    }

    function leave() {
        AnimeManager.leave(element)
    }

    transform: Translate {
        x: element.shiftX
        y: element.shiftY
    }

    onTriggerChanged: trigger ? start() : (visible = false)
    // Shown with its screen, as the detail frame is once a mouse is connected.
    onVisibleChanged: if (visible && trigger) enterLater()
    Component.onCompleted: if (trigger) start()
}
