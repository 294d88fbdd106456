import QtQuick
import Krv512qx

// A catalogue tab's groups and entries: a heading opens or closes its group, an entry goes to the selected
// button.
FunctionList {
    id: list

    property CatalogueTabModel tab

    model: tab
    onActivated: row => {
        if (row >= 0)
            settings.chooseEntry(tab, row)
    }

    delegate: CatalogueRow {}
}
