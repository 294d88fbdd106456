#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <array>

// The star field's fading trail: a translucent veil laid over the canvas in place, pixel for pixel what a
// painter's source-over fill would give, in one pass that the compiler vectorises. A painter hands every
// large fill to its thread pool in slices, which on a small machine costs more in hand-overs than the fill.
class CanvasFade {
public:
    explicit CanvasFade(QColor veil);

    // canvas: a 32-bit image (Format_RGB32 or Format_ARGB32_Premultiplied); area: its pixels to veil.
    void apply(QImage& canvas, const QRect& area) const;

private:
    // The veil's premultiplied channels in the order a 32-bit pixel keeps them in memory.
    std::array<quint8, 4> m_channels{};
    // What the veil leaves of the pixels under it, out of 255.
    quint16 m_keep = 255;
};
