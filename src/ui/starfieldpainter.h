#pragma once

#include "ui/starfieldsimulation.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>

// Draws a star field onto a canvas that it keeps between frames, so that each frame's translucent fill
// leaves fading trails of the earlier ones. A particle's glow is a radial gradient from its colour to
// transparent; the painter draws it from one prepared picture per whole degree of hue, scaled to the
// particle and faded by its opacity, as building 600 gradients every frame would cost most of the frame.
class StarfieldPainter {
public:
    static inline const QColor Night = QColor(0, 4, 40);

    // A new canvas of size × ratio pixels filled opaque with the night colour.
    void resize(QSizeF size, qreal pixelRatio);
    // One frame: the fade, the nebulae as they are, the simulation's step, then the particles.
    void drawFrame(StarfieldSimulation& simulation, double nowMs);

    const QImage& canvas() const { return m_canvas; }

private:
    const QImage& glow(double hue);

    QImage m_canvas;
    QList<QImage> m_glows; // by whole degree of hue, made when first needed
};
