import QtQuick
import Krv512qx

// A screen a route shows. Before the window replaces it, close() lets go of what its view model holds, so the
// next screen's view model can take it.
Rectangle {
    color: Theme.background

    function close() {
    }
}
