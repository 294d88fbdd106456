#include "ui/nebulalayer.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double StepRadians = NebulaLayer::StepDegrees * std::numbers::pi / 180;

// A three-quarter arc from the rotation on, closed by its chord, filled with a radial gradient from the
// nebula's colour to transparent. The canvas turns clockwise with growing angles, Qt counter-clockwise,
// hence the negated angles.
void drawNebula(QPainter& painter, double radius, double hue, double rotation, QPointF centre) {
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, QColor::fromHslF(float(hue / 360), 0.7f, 0.6f, 0.1f));
    gradient.setColorAt(1, Qt::transparent);
    const QRectF bounds(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    const double degrees = rotation * 180 / std::numbers::pi;
    QPainterPath path;
    path.arcMoveTo(bounds, -degrees);
    path.arcTo(bounds, -degrees, -270);
    path.closeSubpath();
    painter.fillPath(path, gradient);
}

} // namespace

void NebulaLayer::draw(QPainter& painter, const QList<StarfieldSimulation::Nebula>& nebulae, QPointF centre,
                       qreal ratio) {
    if (nebulae.isEmpty())
        return;
    QList<Pose> poses;
    poses.reserve(nebulae.size());
    for (const StarfieldSimulation::Nebula& nebula : nebulae)
        poses.append({nebula.radius, nebula.hue, qint64(std::llround(nebula.rotation / StepRadians))});
    if (poses != m_poses || m_picture.isNull() || m_picture.devicePixelRatio() != ratio) {
        m_poses = poses;
        render(ratio);
    }
    painter.drawImage(QPointF(centre.x() - m_extent, centre.y() - m_extent), m_picture);
}

void NebulaLayer::render(qreal ratio) {
    m_extent = 0;
    for (const Pose& pose : m_poses)
        m_extent = std::max(m_extent, std::ceil(pose.radius));
    const int side = int(std::ceil(2 * m_extent * ratio));
    if (m_picture.width() != side || m_picture.devicePixelRatio() != ratio) {
        m_picture = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(ratio);
    }
    m_picture.fill(Qt::transparent);
    QPainter painter(&m_picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF middle(m_extent, m_extent);
    for (const Pose& pose : m_poses)
        drawNebula(painter, pose.radius, pose.hue, double(pose.step) * StepRadians, middle);
    ++m_renders;
}
