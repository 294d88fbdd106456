import QtQuick

// An item drawn once into a layer and then blended in one piece, for decorations that would otherwise be
// drawn again, piece by piece, at every frame of an animation behind them. Qt 6.4's software renderer draws
// layers black or not at all at a pixel ratio other than 1; there the item is drawn directly.
Item {
    // False for an item drawn inside another layer already: a layer within a layer only keeps its pixels twice.
    property bool layered: true

    layer.enabled: layered && (GraphicsInfo.api !== GraphicsInfo.Software || Screen.devicePixelRatio === 1)
}
