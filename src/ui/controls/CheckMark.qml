import QtQuick

// A tick drawn in a square, for toasts and check boxes.
Canvas {
    id: mark

    property color color: "white"

    implicitWidth: 20
    implicitHeight: 20
    onColorChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.strokeStyle = mark.color
        ctx.lineWidth = Math.max(2, width / 9)
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        ctx.beginPath()
        ctx.moveTo(width * 0.25, height * 0.52)
        ctx.lineTo(width * 0.43, height * 0.7)
        ctx.lineTo(width * 0.76, height * 0.32)
        ctx.stroke()
    }
}
