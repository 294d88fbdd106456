/*
 * Keeps one prepared picture per nebula and lays them over the canvas. update() comes first: it
 * redraws a picture only when its pose changed, moves it when only the origin did, and reports
 * both the areas left and the areas newly covered. blend() then composes the stored pictures
 * within a clip, later ones over earlier ones.
 */
#include "ui/starfield/nebulalayer.h"

#include "ui/controls/pixelmath.h"
#include "ui/starfield/starcolours.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace {

constexpr double StepRadians = NebulaLayer::StepDegrees * std::numbers::pi / 180;

} // namespace

QList<QRect> NebulaLayer::update(const QList<StarfieldSimulation::Nebula>& nebulae, QPointF centre,
                                 qreal ratio) {
    QList<QRect> changed;
    // Nebulae that are gone still leave marks on the canvas; their areas must be noted before the
    // resize drops them.
    for (qsizetype i = nebulae.size(); i < m_pictures.size(); ++i)
        changed.append(m_pictures.at(i).area());
    m_pictures.resize(nebulae.size());
    for (qsizetype i = 0; i < nebulae.size(); ++i) {
        const StarfieldSimulation::Nebula& nebula = nebulae.at(i);
        // Rotation is rounded to the nearest step: 10.3 degrees is 20.6 steps, kept as 21 and
        // drawn at 10.5 degrees.
        const Pose pose{nebula.radius, nebula.hue, qint64(std::llround(nebula.rotation / StepRadians)),
                        ratio};
        const double extent = std::ceil(pose.radius);
        // Rounded to whole canvas pixels, so that blend() can lay pixel on pixel without
        // resampling.
        const QPoint origin(int(std::lround((centre.x() - extent) * ratio)),
                            int(std::lround((centre.y() - extent) * ratio)));
        Picture& picture = m_pictures[i];
        if (!picture.image.isNull() && picture.pose == pose && picture.origin == origin)
            continue;
        // The old area is noted before the image and the origin change, since area() is worked out
        // from both.
        if (!picture.image.isNull())
            changed.append(picture.area());
        if (picture.image.isNull() || !(picture.pose == pose)) {
            picture.pose = pose;
            picture.image = render(pose);
            ++m_renders;
        }
        picture.origin = origin;
        changed.append(picture.area());
    }
    return changed;
}

void NebulaLayer::blend(QImage& canvas, const QRect& clip) const {
    Q_ASSERT(canvas.depth() == 32);
    uchar* const bits = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    for (const Picture& picture : m_pictures) {
        // Cut to the canvas as well, because a nebula may reach past its edges and the rows are
        // addressed directly.
        const QRect pixels = picture.area().intersected(clip).intersected(canvas.rect());
        if (pixels.isEmpty())
            continue;
        const QPoint from = pixels.topLeft() - picture.origin;
        for (int y = 0; y < pixels.height(); ++y)
            sourceOverSpan(bits + (pixels.top() + y) * stride + pixels.left() * 4,
                           picture.image.constScanLine(from.y() + y) + from.x() * 4, pixels.width());
    }
}

// A three-quarter arc from the rotation on, closed by its chord, filled with a radial gradient from the
// nebula's colour to transparent, around the middle of a picture just large enough. The canvas turns
// clockwise with growing angles, Qt counter-clockwise, hence the negated angles.
QImage NebulaLayer::render(const Pose& pose) {
    const double extent = std::ceil(pose.radius);
    // Radius 50.2 at ratio 1.5 gives extent 51 and a side of 153 pixels.
    const int side = int(std::ceil(2 * extent * pose.ratio));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts, so that everything below is drawn in units rather than
    // pixels.
    image.setDevicePixelRatio(pose.ratio);
    image.fill(Qt::transparent);

    const QPointF middle(extent, extent);
    QRadialGradient gradient(middle, pose.radius);
    gradient.setColorAt(0, StarColours::nebula(pose.hue));
    gradient.setColorAt(1, Qt::transparent);
    const QRectF bounds(extent - pose.radius, extent - pose.radius, 2 * pose.radius, 2 * pose.radius);
    const double degrees = double(pose.step) * StepDegrees;
    QPainterPath path;
    // Starts the path on the arc; without it arcTo() would first draw a line from the path's
    // origin.
    path.arcMoveTo(bounds, -degrees);
    path.arcTo(bounds, -degrees, -270);
    path.closeSubpath();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, gradient);
    return image;
}
