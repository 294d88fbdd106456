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

void drawParticle(QPainter& painter, const StarfieldSimulation::Particle& particle, double alpha) {
    const QPointF centre(particle.x, particle.y);
    QRadialGradient gradient(centre, particle.size);
    gradient.setColorAt(0, QColor::fromHslF(float(particle.hue / 360), 1.0f, 0.9f, float(alpha)));
    gradient.setColorAt(1, Qt::transparent);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, particle.size, particle.size);
}

} // namespace

void StarfieldPainter::resize(QSizeF size, qreal pixelRatio) {
    const QSize pixels(qCeil(size.width() * pixelRatio), qCeil(size.height() * pixelRatio));
    m_canvas = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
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
    for (const StarfieldSimulation::Particle& particle : simulation.particles())
        drawParticle(painter, particle, simulation.alpha(particle, nowMs));
}
