pragma ComponentBehavior: Bound

import QtQuick
import Krv512qx

// The listed devices' cards in rows, each row centred, the last one too.
Item {
    id: grid

    property DeviceListModel devices: null

    readonly property int count: devices ? devices.count : 0
    readonly property int slot: 240 + 32
    readonly property int perRow: Math.max(1, Math.floor(width / slot))
    readonly property int rows: Math.ceil(count / perRow)
    readonly property real rowHeight: repeater.count > 0 ? repeater.itemAt(0).height : 0

    // A card was clicked, or Enter or Space pressed on it.
    signal cardActivated(string productName)

    height: Math.max(500, rows * rowHeight)

    Repeater {
        id: repeater

        model: grid.devices

        DeviceCard {
            required property int index
            readonly property int row: Math.floor(index / grid.perRow)
            readonly property int inRow: Math.min(grid.perRow, grid.count - row * grid.perRow)

            x: (grid.width - inRow * grid.slot) / 2 + (index % grid.perRow) * grid.slot
            y: (grid.height - grid.rows * height) / 2 + row * height
            onActivated: grid.cardActivated(productName)
        }
    }
}
