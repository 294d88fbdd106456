#include "ui/starfieldpainter.h"

#include "ui/canvasfade.h"
#include "ui/glowstamp.h"
#include "ui/starcolours.h"

#include <QPainter>

void StarfieldPainter::resize(QSizeF size, qreal pixelRatio) {
    const QSize pixels(qCeil(size.width() * pixelRatio), qCeil(size.height() * pixelRatio));
    // Opaque from the first fill on, so the trails blend onto an opaque canvas.
    for (QImage& canvas : m_canvases) {
        canvas = QImage(pixels, QImage::Format_RGB32);
        canvas.setDevicePixelRatio(pixelRatio);
        canvas.fill(Night);
    }
}

void StarfieldPainter::drawFrame(StarfieldSimulation& simulation, double nowMs) {
    if (canvas().isNull())
        return;
    const size_t next = 1 - m_current;
    QColor veil = Night;
    veil.setAlphaF(VeilAlpha);
    CanvasFade::apply(m_canvases.at(m_current), m_canvases.at(next), veil);
    m_current = next;

    QImage& frame = m_canvases.at(m_current);
    const qreal ratio = frame.devicePixelRatio();
    {
        QPainter painter(&frame);
        const QPointF centre(simulation.width() / 2, simulation.height() / 2);
        m_nebulae.draw(painter, simulation.nebulae(), centre, ratio);
    }
    simulation.step(nowMs);
    for (const StarfieldSimulation::Particle& p : simulation.particles())
        GlowStamp::draw(frame, QPointF(p.x, p.y) * ratio, p.size * ratio, StarColours::particle(p.hue),
                        simulation.alpha(p, nowMs));
}
