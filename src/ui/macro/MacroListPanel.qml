import QtQuick
import Krv512qx

// The macro tab's list: each macro with its name, an edit and a delete icon. A click on a row gives the
// macro to the selected button, a drag to any button label; from the keyboard Enter gives it and Delete
// deletes it.
FunctionList {
    id: list

    model: settings ? settings.macros : null
    spacing: 4
    Accessible.name: Tr.t("recordMacro")
    onActivated: row => settings.chooseMacro(row)
    Keys.onDeletePressed: settings.deleteMacro(currentIndex)

    delegate: MacroRow {}
}
