pragma ComponentBehavior: Bound

import QtQuick
import Krv512qx

// Shows the toasts: at the top centre of the window, or at the bottom right for the mouse's own notices.
Item {
    id: host

    component ToastColumn: Column {
        id: column

        property string placement

        objectName: "toasts_" + placement
        spacing: 8

        Repeater {
            model: Toasts

            // Holds the toast below the room it keeps clear above itself.
            Item {
                id: slot

                required property int toastId
                required property string title
                required property string description
                required property string status
                required property string placement
                required property var values
                required property bool closable
                required property bool checkMark
                required property string scheme
                required property int topOffset

                objectName: "toast_" + toastId
                visible: placement === column.placement
                width: toast.width
                height: topOffset + toast.height

                Toast {
                    id: toast

                    objectName: "toastCard"
                    y: slot.topOffset
                    titleText: Tr.t(slot.title, slot.values)
                    descriptionText: slot.description.length > 0 ? Tr.t(slot.description, slot.values) : ""
                    tint: Theme.schemeColor(slot.scheme, slot.status)
                    closable: slot.closable
                    checkMark: slot.checkMark
                    onCloseRequested: Toasts.close(slot.toastId)
                }
            }
        }
    }

    ToastColumn {
        placement: "top"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 16
    }

    ToastColumn {
        placement: "bottomRight"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
    }
}
