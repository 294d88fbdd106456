import QtQuick
import Krv512qx

// Shows the toasts: at the top centre of the window, or at the bottom right for the mouse's own notices.
Item {
    id: host

    component ToastColumn: Column {
        id: column

        property string placement

        spacing: 8

        Repeater {
            model: Toasts

            Toast {
                required property int toastId
                required property string title
                required property string description
                required property string status
                required property string placement
                required property var values
                visible: placement === column.placement
                height: visible ? implicitHeight : 0
                titleText: Tr.t(title, values)
                descriptionText: description.length > 0 ? Tr.t(description, values) : ""
                statusColor: Theme.statusColor(status)
                onCloseRequested: Toasts.close(toastId)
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
