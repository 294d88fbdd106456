#pragma once

#include "ui/starfield/canvasfade.h"
#include "ui/starfield/glowstamp.h"
#include "ui/starfield/nebulalayer.h"
#include "ui/starfield/starfieldsimulation.h"
#include "ui/starfield/tilegrid.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>

#include <memory>
#include <span>
#include <vector>

// Draws a star field frame by frame. Each frame is the last one under a translucent veil, so earlier frames
// leave fading trails, with the nebulae and the particles drawn over it. A particle's glow is a radial
// gradient from its colour to transparent, faded by its opacity; the colour is taken at the whole degree of
// its hue.
//
// Only the tiles of the canvas that can change are drawn: those that changed in the last frame and those
// under a glow or a nebula that is not as it was (see TileGrid). Each is drawn whole, veil, nebulae and
// glows, while its pixels are at hand.
//
// The frames are drawn in place, into pixels this painter owns; the scene graph is handed those pixels as an
// image that shares no image data with the canvas, so that drawing the next frame never copies the last.
class StarfieldPainter {
public:
    static inline const QColor Night = QColor(0, 4, 40);
    // The night at a tenth of full opacity, laid over each frame before the next one is drawn.
    static QColor veil();

    // Steps per pixel in which a glow's centre is placed: far finer than can be seen, yet coarse enough that
    // a star that has all but come to rest keeps the same glow, and its tiles stay at rest, for many frames.
    static constexpr double PositionSteps = 64;
    // The glow a particle shows at this time on a canvas of ratio pixels per unit.
    static GlowStamp::Glow glowOf(const StarfieldSimulation& simulation,
                                  const StarfieldSimulation::Particle& particle, qreal ratio, double nowMs);

    // A new canvas of size × ratio pixels filled opaque with the night colour; none where a side is empty.
    void resize(QSizeF size, qreal pixelRatio);
    // One frame: the veil, the nebulae as they are, the simulation's step, then the particles.
    void drawFrame(StarfieldSimulation& simulation, double nowMs);

    // The last frame drawn.
    const QImage& canvas() const { return m_canvas; }
    // The canvas's pixels as a read-only image to show: it shows each frame once drawn, and keeps the pixels
    // alive after a resize until it is let go of. Null while the canvas is.
    QImage shownFrame() const;

private:
    // A glow with the pixels it may change, worked out once a frame.
    struct PlacedGlow {
        GlowStamp::Glow glow;
        QRect area;
    };

    void activateChangedGlows();
    // Each active tile's glows, in the order they are drawn, as (tile << 32 | glow).
    void sortGlowsIntoTiles();
    // glows: the tile's entries of m_tileGlows.
    void drawTile(int tile, GlowStamp& stamp, std::span<const quint64> glows);

    std::shared_ptr<uchar[]> m_pixels;
    QImage m_canvas; // over m_pixels
    const CanvasFade m_fade{veil()};
    NebulaLayer m_nebulae;
    TileGrid m_tiles;
    QList<PlacedGlow> m_glows;
    QList<PlacedGlow> m_lastGlows;
    std::vector<quint64> m_tileGlows;
};
