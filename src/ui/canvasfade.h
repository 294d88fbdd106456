#pragma once

#include <QColor>
#include <QImage>

// The star field's fading trail: a translucent veil laid over the last frame, written into the next
// frame's canvas in one pass, pixel for pixel what a painter's source-over fill would give. A painter
// would need a copy and a fill, and hands every large fill to its thread pool in slices, which on a
// small machine costs more in hand-overs than the fill itself.
class CanvasFade {
public:
    // from and to: 32-bit images (Format_RGB32 or Format_ARGB32_Premultiplied) of the same size; to may be
    // from itself.
    static void apply(const QImage& from, QImage& to, QColor veil);
};
