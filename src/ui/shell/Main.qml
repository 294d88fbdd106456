import QtQuick
import QtQuick.Controls
import Krv512qx

ApplicationWindow {
    id: window

    objectName: "main"
    title: "KRV512QX"
    // The program gives the size that fits the screen, and the least one every screen is laid out for.
    width: 1550
    height: 810
    visible: true
    color: Theme.background

    // A control the keyboard moves to is scrolled into sight wherever a screen scrolls.
    FocusRevealer {
        window: window
    }

    // One screen at a time: the old screen's view model lets go of the monitor before the new one starts
    // it, then the old screen goes.
    function showRoute() {
        const screen = page.item as RoutePage
        if (screen)
            screen.close()
        page.source = ""
        page.source = Router.pageUrl
    }

    Loader {
        id: page

        anchors.fill: parent
    }

    Connections {
        target: Router

        function onRouteChanged() {
            window.showRoute()
        }
    }

    // The chooser is built at the first request for it. Built closed, it would still lay out its bold title,
    // and that alone brings the bold CJK face (some 4 MB) into a window that may never need it.
    Loader {
        id: chooserDialog

        active: false
        sourceComponent: GrantChooserDialog {
            chooser: Screens.chooser
        }
    }

    Connections {
        target: Screens.chooser

        function onOpenChanged() {
            if (Screens.chooser.open)
                chooserDialog.active = true
        }
    }

    // Above the dialogs too, so that a dialog's own refusal (a macro list too long to save) is seen.
    ToastHost {
        parent: Overlay.overlay
        anchors.fill: parent
        z: 1000
    }

    Component.onCompleted: showRoute()
}
