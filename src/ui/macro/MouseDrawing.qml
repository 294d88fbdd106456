import QtQuick
import Krv512qx

// A mouse seen from above, its button `marked` filled: 0 left, 1 middle (the wheel), 2 right, 3 back and
// 4 forward (the thumb's two, back the lower one); none while it is -1.
Canvas {
    id: drawing

    property int marked: -1
    property color color: "white"
    property color markColor: Theme.accent

    width: 24
    height: 30
    onMarkedChanged: requestPaint()
    onColorChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const left = 5, right = 23, top = 1, bottom = 29, split = 12, middle = 14
        const bodyPath = () => {
            ctx.beginPath()
            ctx.roundedRect(left, top, right - left, bottom - top, 9, 9)
        }
        // The marked button first, so that the outline stays on top of it.
        ctx.fillStyle = drawing.markColor
        if (marked === 0 || marked === 2) {
            ctx.save()
            bodyPath()
            ctx.clip()
            ctx.fillRect(marked === 0 ? left : middle, top, middle - left, split - top)
            ctx.restore()
        } else if (marked === 1) {
            ctx.fillRect(middle - 1.5, 4, 3, 6)
        } else if (marked === 3 || marked === 4) {
            ctx.fillRect(1.5, marked === 4 ? 13 : 20, 3, 4)
        }
        ctx.strokeStyle = drawing.color
        ctx.lineWidth = 1.2
        bodyPath()
        ctx.stroke()
        ctx.beginPath()
        ctx.moveTo(left, split)
        ctx.lineTo(right, split)
        ctx.moveTo(middle, top)
        ctx.lineTo(middle, split)
        ctx.stroke()
        ctx.strokeRect(middle - 1.5, 4, 3, 6)
        ctx.strokeRect(1.5, 13, 3, 4)
        ctx.strokeRect(1.5, 20, 3, 4)
    }
}
