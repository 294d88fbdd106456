#include "ui/starfieldpainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace {

constexpr double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

void drawNebula(QPainter& painter, const StarfieldSimulation::Nebula& nebula, QPointF centre) {
    QRadialGradient gradient(centre, nebula.radius);
    gradient.setColorAt(0, QColor::fromHslF(float(nebula.hue / 360), 0.7f, 0.6f, 0.1f));
    gradient.setColorAt(1, Qt::transparent);
    // A three-quarter arc from the rotation on, closed by its chord. The canvas turns clockwise with growing
    // angles, Qt counter-clockwise, hence the negated angles.
    const QRectF bounds(centre.x() - nebula.radius, centre.y() - nebula.radius, 2 * nebula.radius,
                        2 * nebula.radius);
    QPainterPath path;
    path.arcMoveTo(bounds, -degrees(nebula.rotation));
    path.arcTo(bounds, -degrees(nebula.rotation), -270);
    path.closeSubpath();
    painter.fillPath(path, gradient);
}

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
    // Opaque from its first fill on, so the trails blend onto an opaque canvas.
    m_canvas = QImage(pixels, QImage::Format_RGB32);
    m_canvas.setDevicePixelRatio(pixelRatio);
    m_canvas.fill(Night);
}

void StarfieldPainter::drawFrame(StarfieldSimulation& simulation, double nowMs) {
    if (m_canvas.isNull())
        return;
    QPainter painter(&m_canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF area(0, 0, simulation.width(), simulation.height());
    QColor fade = Night;
    fade.setAlphaF(0.1f);
    painter.fillRect(area, fade);

    for (const StarfieldSimulation::Nebula& nebula : simulation.nebulae())
        drawNebula(painter, nebula, area.center());
    simulation.step(nowMs);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const StarfieldSimulation::Particle& p : simulation.particles()) {
        painter.setOpacity(simulation.alpha(p, nowMs));
        painter.drawImage(QRectF(p.x - p.size, p.y - p.size, 2 * p.size, 2 * p.size), glow(p.hue));
    }
}
