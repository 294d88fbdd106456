#include "ui/starfieldpainter.h"

#include "ui/canvasfade.h"

#include <QPainter>
#include <QRadialGradient>

namespace {

// Large enough that the biggest particle (radius 5) is drawn from it scaled down, also at twice the pixels.
constexpr int GlowRadius = 12;

} // namespace

const QImage& StarfieldPainter::glow(double hue) {
    if (m_glows.isEmpty())
        m_glows.resize(360);
    QImage& image = m_glows[int(hue) % 360];
    if (image.isNull()) {
        image = QImage(2 * GlowRadius, 2 * GlowRadius, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QRadialGradient gradient(QPointF(GlowRadius, GlowRadius), GlowRadius);
        gradient.setColorAt(0, QColor::fromHslF(float(int(hue) % 360) / 360, 1.0f, 0.9f));
        gradient.setColorAt(1, Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(QPointF(GlowRadius, GlowRadius), GlowRadius, GlowRadius);
    }
    return image;
}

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
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre(simulation.width() / 2, simulation.height() / 2);
    m_nebulae.draw(painter, simulation.nebulae(), centre, frame.devicePixelRatio());
    simulation.step(nowMs);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const StarfieldSimulation::Particle& p : simulation.particles()) {
        painter.setOpacity(simulation.alpha(p, nowMs));
        painter.drawImage(QRectF(p.x - p.size, p.y - p.size, 2 * p.size, 2 * p.size), glow(p.hue));
    }
}
