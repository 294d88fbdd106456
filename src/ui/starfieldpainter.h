#pragma once

#include "ui/starfieldsimulation.h"

#include <QColor>
#include <QImage>
#include <QSizeF>

// Draws a star field onto a canvas that it keeps between frames, so that each frame's translucent fill
// leaves fading trails of the earlier ones.
class StarfieldPainter {
public:
    static inline const QColor Night = QColor(0, 4, 40);

    // A new canvas of size × ratio pixels filled opaque with the night colour.
    void resize(QSizeF size, qreal pixelRatio);
    // One frame: the fade, the nebulae as they are, the simulation's step, then the particles.
    void drawFrame(StarfieldSimulation& simulation, double nowMs);

    const QImage& canvas() const { return m_canvas; }

private:
    QImage m_canvas;
};
