import QtQuick
import Krv512qx

// An element with an entrance animation of the given type. It enters when it is first shown and again
// each time its trigger turns true; a false trigger hides it.
Item {
    id: element

    property string animeType: "content"
    property bool trigger: true
    // Animated by AnimeManager.
    property real shiftX: 0
    property real shiftY: 0

    function start() {
        visible = true
        Qt.callLater(() => AnimeManager.add(element, animeType))
    }

    function leave() {
        AnimeManager.leave(element)
    }

    transform: Translate {
        x: element.shiftX
        y: element.shiftY
    }

    onTriggerChanged: trigger ? start() : (visible = false)
    Component.onCompleted: if (trigger) start()
}
