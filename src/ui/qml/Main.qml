import QtQuick
import QtQuick.Controls
import Krv512qx.Shell

ApplicationWindow {
    id: window

    objectName: "main"
    title: "KRV512QX"
    width: 1550
    height: 810
    visible: true
    color: Theme.background

    Loader {
        id: page

        anchors.fill: parent
        source: Router.pageUrl
    }
}
