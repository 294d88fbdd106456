#include "ui/starfield/starfieldmesh.h"

#include "ui/starfield/starcolours.h"

#include <QSGGeometryNode>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int NebulaRim = StarfieldMesh::ArcSegments + StarfieldMesh::ChordSegments;

// The node's geometry for `count` fans of `rim` triangles around a centre vertex each, one after the other;
// made anew (with its indices) only when the node has none of that size.
QSGGeometry& fans(QSGGeometryNode& node, int count, int rim) {
    if (node.geometry() && node.geometry()->vertexCount() == count * (rim + 1))
        return *node.geometry();
    auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), count * (rim + 1),
                                     count * rim * 3, QSGGeometry::UnsignedIntType);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    geometry->setVertexDataPattern(QSGGeometry::StreamPattern);
    quint32* index = geometry->indexDataAsUInt();
    for (int fan = 0; fan < count; ++fan) {
        const auto centre = quint32(fan * (rim + 1));
        for (int i = 0; i < rim; ++i) {
            *index++ = centre;
            *index++ = centre + 1 + quint32(i);
            *index++ = centre + 1 + quint32((i + 1) % rim);
        }
    }
    // The node owns what is made here, and lets go of the geometry it had.
    node.setFlag(QSGNode::OwnsGeometry);
    node.setGeometry(geometry);
    return *geometry;
}

// A premultiplied colour at a fraction of its strength.
void colour(QSGGeometry::ColoredPoint2D& point, float x, float y, QColor premultiplied, double strength) {
    const double s = std::clamp(strength, 0.0, 1.0);
    point.set(x, y, uchar(std::lround(premultiplied.red() * s)),
              uchar(std::lround(premultiplied.green() * s)), uchar(std::lround(premultiplied.blue() * s)),
              uchar(std::lround(premultiplied.alpha() * s)));
}

QColor premultiply(QColor c) {
    return QColor::fromRgba(qPremultiply(c.rgba()));
}

} // namespace

void StarfieldMesh::fillParticles(QSGGeometryNode& node, const StarfieldSimulation& simulation,
                                  double nowMs) {
    QSGGeometry& geometry = fans(node, int(simulation.particles().size()), ParticleSegments);
    QSGGeometry::ColoredPoint2D* vertex = geometry.vertexDataAsColoredPoint2D();
    for (const StarfieldSimulation::Particle& p : simulation.particles()) {
        const QColor centre = premultiply(QColor::fromRgb(StarColours::particle(p.hue)));
        colour(*vertex++, float(p.x), float(p.y), centre, simulation.alpha(p, nowMs));
        for (int i = 0; i < ParticleSegments; ++i) {
            const double angle = 2 * std::numbers::pi * i / ParticleSegments;
            (vertex++)->set(float(p.x + p.size * std::cos(angle)), float(p.y + p.size * std::sin(angle)), 0,
                            0, 0, 0);
        }
    }
    geometry.markVertexDataDirty();
    node.markDirty(QSGNode::DirtyGeometry);
}

void StarfieldMesh::fillNebulae(QSGGeometryNode& node, const StarfieldSimulation& simulation) {
    QSGGeometry& geometry = fans(node, int(simulation.nebulae().size()), NebulaRim);
    QSGGeometry::ColoredPoint2D* vertex = geometry.vertexDataAsColoredPoint2D();
    const double cx = simulation.width() / 2;
    const double cy = simulation.height() / 2;
    for (const StarfieldSimulation::Nebula& n : simulation.nebulae()) {
        const QColor centre = premultiply(StarColours::nebula(n.hue));
        colour(*vertex++, float(cx), float(cy), centre, 1);
        // Three quarters of a turn from the rotation on, clockwise on the screen, where the glow has faded
        // out.
        for (int i = 0; i <= ArcSegments; ++i) {
            const double angle = n.rotation + 1.5 * std::numbers::pi * i / ArcSegments;
            (vertex++)->set(float(cx + n.radius * std::cos(angle)), float(cy + n.radius * std::sin(angle)), 0,
                            0, 0, 0);
        }
        // Back along the chord, inside the circle: the gradient's strength at each point's distance.
        const double endX = cx + n.radius * std::cos(n.rotation + 1.5 * std::numbers::pi);
        const double endY = cy + n.radius * std::sin(n.rotation + 1.5 * std::numbers::pi);
        const double startX = cx + n.radius * std::cos(n.rotation);
        const double startY = cy + n.radius * std::sin(n.rotation);
        for (int i = 1; i < ChordSegments; ++i) {
            const double t = double(i) / ChordSegments;
            const double x = endX + t * (startX - endX);
            const double y = endY + t * (startY - endY);
            colour(*vertex++, float(x), float(y), centre, 1 - std::hypot(x - cx, y - cy) / n.radius);
        }
    }
    geometry.markVertexDataDirty();
    node.markDirty(QSGNode::DirtyGeometry);
}
