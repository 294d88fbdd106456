#include "ui/starfieldpainter.h"

#include "ui/canvasfade.h"
#include "ui/glowstamp.h"
#include "ui/starcolours.h"

#include <QPainter>

void StarfieldPainter::resize(QSizeF size, qreal pixelRatio) {
    const int width = qCeil(size.width() * pixelRatio);
    const int height = qCeil(size.height() * pixelRatio);
    m_canvas = QImage();
    m_pixels.reset();
    if (width <= 0 || height <= 0)
        return;
    m_pixels = std::make_shared<uchar[]>(size_t(width) * size_t(height) * 4);
    m_canvas = QImage(m_pixels.get(), width, height, width * 4, QImage::Format_RGB32);
    m_canvas.setDevicePixelRatio(pixelRatio);
    // Opaque from the first fill on, so the trails blend onto an opaque canvas.
    m_canvas.fill(Night);
}

QImage StarfieldPainter::shownFrame() const {
    if (m_canvas.isNull())
        return {};
    QImage frame(
        static_cast<const uchar*>(m_pixels.get()), m_canvas.width(), m_canvas.height(),
        m_canvas.bytesPerLine(), m_canvas.format(),
        [](void* keeper) { delete static_cast<std::shared_ptr<uchar[]>*>(keeper); },
        new std::shared_ptr<uchar[]>(m_pixels));
    frame.setDevicePixelRatio(m_canvas.devicePixelRatio());
    return frame;
}

QColor StarfieldPainter::veil() {
    QColor veil = Night;
    veil.setAlphaF(0.1f);
    return veil;
}

void StarfieldPainter::drawFrame(StarfieldSimulation& simulation, double nowMs) {
    if (m_canvas.isNull())
        return;
    CanvasFade::apply(m_canvas, veil());

    const qreal ratio = m_canvas.devicePixelRatio();
    {
        QPainter painter(&m_canvas);
        const QPointF centre(simulation.width() / 2, simulation.height() / 2);
        m_nebulae.draw(painter, simulation.nebulae(), centre, ratio);
    }
    simulation.step(nowMs);
    GlowStamp stamp(m_canvas);
    for (const StarfieldSimulation::Particle& p : simulation.particles())
        stamp.draw(QPointF(p.x, p.y) * ratio, p.size * ratio, StarColours::particle(p.hue),
                   simulation.alpha(p, nowMs));
}
