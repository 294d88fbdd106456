import QtQuick
import Krv512qx

// What the "+" beside a macro item inserts, before or after it: a mouse button, a key or a delay. In the look
// of the profile menu; the arrows move between its entries. An item holding the pop-up, so that a loader can
// make it the first time it is wanted.
Item {
    id: holder

    property bool after: true
    readonly property bool opened: menu.visible
    readonly property real menuWidth: menu.width

    signal chosen(bool after, int kind)

    function openAt(x, y) {
        menu.x = x
        menu.y = y
        menu.open()
    }

    Popover {
        id: menu

        function choose(kind) {
            close()
            holder.chosen(holder.after, kind)
        }

        width: 200
        padding: 4
        focus: true
        onOpened: insertMouse.forceActiveFocus()

        // The entries' ids let the keyboard move between them; the style has no content item to defer.
        contentItem: Column { // qmllint disable deferred-property-id
            Accessible.role: Accessible.PopupMenu
            Accessible.name: holder.after ? Tr.t("insertAfter") : Tr.t("insertBefore")

            ProfileMenuItem {
                id: insertMouse

                objectName: "macroInsertMouse"
                width: parent.width
                text: Tr.t("insertMouseButton")
                onClicked: menu.choose(MacroEditorViewModel.MouseButton)
                KeyNavigation.down: insertKey
            }

            ProfileMenuItem {
                id: insertKey

                objectName: "macroInsertKey"
                width: parent.width
                text: Tr.t("insertKeyboardKeys")
                onClicked: menu.choose(MacroEditorViewModel.Key)
                KeyNavigation.up: insertMouse
                KeyNavigation.down: insertDelay
            }

            ProfileMenuItem {
                id: insertDelay

                objectName: "macroInsertDelay"
                width: parent.width
                text: Tr.t("insertDelayTime")
                onClicked: menu.choose(MacroEditorViewModel.Delay)
                KeyNavigation.up: insertKey
            }
        }
}
}
