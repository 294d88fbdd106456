#pragma once

#include "ui/nebulalayer.h"
#include "ui/starfieldsimulation.h"

#include <QColor>
#include <QImage>
#include <QSizeF>

#include <array>

// Draws a star field frame by frame. Each frame is the last one under a translucent veil, so earlier frames
// leave fading trails, with the nebulae and the particles drawn over it. A particle's glow is a radial
// gradient from its colour to transparent, faded by its opacity; the colour is taken at the whole degree of
// its hue.
//
// Two canvases take turns: a frame is written into the one the last frame was not, so the last frame can be
// handed on (to a texture that shares its pixels) without being copied while the next one is drawn.
class StarfieldPainter {
public:
    static inline const QColor Night = QColor(0, 4, 40);
    static constexpr float VeilAlpha = 0.1f;

    // New canvases of size × ratio pixels filled opaque with the night colour.
    void resize(QSizeF size, qreal pixelRatio);
    // One frame: the veil, the nebulae as they are, the simulation's step, then the particles.
    void drawFrame(StarfieldSimulation& simulation, double nowMs);

    // The last frame drawn.
    const QImage& canvas() const { return m_canvases.at(m_current); }

private:
    std::array<QImage, 2> m_canvases;
    size_t m_current = 0;
    NebulaLayer m_nebulae;
};
