#pragma once

#include <QColor>
#include <QImage>

// The star field's fading trail: a translucent veil laid over the canvas in place, pixel for pixel what a
// painter's source-over fill would give, in one pass that the compiler vectorises. A painter hands every
// large fill to its thread pool in slices, which on a small machine costs more in hand-overs than the fill.
class CanvasFade {
public:
    // canvas: a 32-bit image (Format_RGB32 or Format_ARGB32_Premultiplied).
    static void apply(QImage& canvas, QColor veil);
};
