#include "ui/starfield/starfieldpainter.h"

#include "ui/starfield/canvasfade.h"
#include "ui/starfield/glowstamp.h"
#include "ui/starfield/nebulalayer.h"
#include "ui/starfield/starcolours.h"
#include "ui/starfield/starfieldmesh.h"
#include "ui/starfield/starfieldsimulation.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QSGGeometryNode>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {

// The largest difference of any channel of any pixel between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x)
            for (int shift = 0; shift < 32; shift += 8)
                largest =
                    std::max(largest, std::abs(int((l[x] >> shift) & 0xff) - int((r[x] >> shift) & 0xff)));
    }
    return largest;
}

QImage noise(QSize size, QImage::Format format, quint32 seed) {
    QImage image(size, format);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = format == QImage::Format_RGB32 ? (random.generate() | 0xff000000)
                                                     : qPremultiply(random.generate());
    }
    return image;
}

QImage night(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(StarfieldPainter::Night);
    return image;
}

// A field of fixed numbers, so every run draws the same frames.
StarfieldSimulation fixedField(QSizeF size) {
    auto state = std::make_shared<QRandomGenerator>(7);
    StarfieldSimulation field([state] { return state->generateDouble(); }, 0);
    field.resize(size.width(), size.height());
    return field;
}

// A frame drawn the plain way, over the whole canvas: the veil, the nebulae, then every glow.
void drawWholeFrame(QImage& canvas, NebulaLayer& nebulae, StarfieldSimulation& field, double now) {
    const qreal ratio = canvas.devicePixelRatio();
    CanvasFade(StarfieldPainter::veil()).apply(canvas, canvas.rect());
    nebulae.update(field.nebulae(), QPointF(field.width() / 2, field.height() / 2), ratio);
    nebulae.blend(canvas, canvas.rect());
    field.step(now);
    GlowStamp stamp(canvas);
    for (const StarfieldSimulation::Particle& particle : field.particles())
        stamp.draw(StarfieldPainter::glowOf(field, particle, ratio, now), canvas.rect());
}

} // namespace

class StarfieldPainterTest : public QObject {
    Q_OBJECT

private slots:
    void theVeilIsWhatAPainterFillWouldLay_data();
    void theVeilIsWhatAPainterFillWouldLay();
    void aGlowIsTheRadialGradientAPainterWouldFill_data();
    void aGlowIsTheRadialGradientAPainterWouldFill();
    void aGlowAtTheEdgeOrWithNothingToShowStaysInside();
    void nebulaeAreDrawnAfreshOnlyPerStep();
    void aNebulaPictureMatchesTheNebulaPaintedDirectly();
    void aFrameDrawnTileByTileIsTheWholeFrame();
    void aFrameHandedOnIsNeverDrawnOver();
    void trailsFadeToTheNightColour();
    void theGpuMeshIsAFanPerParticleFadingToItsRim();
    void theGpuMeshFollowsTheNebulaArcAndChord();
    void theGpuMeshIsMadeAgainOnlyForAnotherField();
};

void StarfieldPainterTest::theVeilIsWhatAPainterFillWouldLay_data() {
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QColor>("veil");
    QTest::newRow("the star field's veil on an opaque canvas")
        << QImage::Format_RGB32 << QColor::fromRgbF(0, 4 / 255.0f, 40 / 255.0f, 0.1f);
    QTest::newRow("half a white veil on premultiplied pixels")
        << QImage::Format_ARGB32_Premultiplied << QColor(255, 255, 255, 128);
    QTest::newRow("an opaque veil covers everything") << QImage::Format_RGB32 << QColor(10, 20, 30);
    QTest::newRow("a clear veil changes nothing")
        << QImage::Format_ARGB32_Premultiplied << QColor(Qt::transparent);
}

void StarfieldPainterTest::theVeilIsWhatAPainterFillWouldLay() {
    QFETCH(QImage::Format, format);
    QFETCH(QColor, veil);
    // An odd width, so the pixels after the last whole block are covered too.
    const QImage before = noise(QSize(37, 9), format, 1);
    // The whole canvas, and an area of it that leaves a margin on every side.
    for (const QRect& area : {before.rect(), QRect(3, 2, 21, 5)}) {
        QImage expected = before.copy();
        {
            QPainter painter(&expected);
            painter.fillRect(area, veil);
        }
        QImage veiled = before.copy();
        CanvasFade(veil).apply(veiled, area);
        QCOMPARE(largestDifference(veiled, expected), 0);
    }
}

void StarfieldPainterTest::aGlowIsTheRadialGradientAPainterWouldFill_data() {
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("alpha");
    QTest::newRow("the smallest star, between pixels") << QPointF(10.3, 9.8) << 1.0 << 1.0;
    QTest::newRow("a large faint star") << QPointF(20, 20) << 10.0 << 0.3;
    QTest::newRow("a star at twice the pixels") << QPointF(15.75, 12.25) << 8.6 << 0.8;
}

void StarfieldPainterTest::aGlowIsTheRadialGradientAPainterWouldFill() {
    QFETCH(QPointF, centre);
    QFETCH(double, radius);
    QFETCH(double, alpha);
    const QColor colour = QColor::fromHslF(0.55f, 1.0f, 0.9f);
    QImage expected = night(QSize(40, 40));
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setOpacity(alpha);
        QRadialGradient gradient(centre, radius);
        gradient.setColorAt(0, colour);
        gradient.setColorAt(1, Qt::transparent);
        painter.setBrush(gradient);
        painter.drawEllipse(centre, radius, radius);
    }
    QImage drawn = night(QSize(40, 40));
    GlowStamp(drawn).draw({centre.x(), centre.y(), radius, colour.rgb(), alpha}, drawn.rect());
    // Both take the gradient at each pixel's centre; the painter also weighs the pixels the rim cuts by how
    // much of them the disc covers. Where the gradient has all but faded that is a step of a few levels, more
    // only on the one or two rim pixels of the smallest stars.
    QVERIFY2(largestDifference(drawn, expected) <= (radius < 2 ? 20 : 4),
             qPrintable(QString::number(largestDifference(drawn, expected))));
    QVERIFY(drawn != night(QSize(40, 40)));
}

void StarfieldPainterTest::aGlowAtTheEdgeOrWithNothingToShowStaysInside() {
    const QImage empty = night(QSize(8, 8));
    struct Case {
        QPointF centre;
        double radius;
        double alpha;
        bool changes;
    };
    const QList<Case> cases{
        {{0, 0}, 5, 1, true},    // a quarter of it on the canvas
        {{8, 8}, 5, 1, true},    // the far corner
        {{-20, 4}, 5, 1, false}, // wholly outside
        {{4, 4}, 0, 1, false},   // no size
        {{4, 4}, 3, 0, false},   // no opacity
        {{4, 4}, -2, 1, false},  // a negative size
        {{4, 4}, std::nan(""), 1, false},
        {{4, 4}, 3, std::nan(""), false},
        {{1e12, -1e12}, 1e9, 1, false}, // far away and huge: no loop over the void
        {{std::nan(""), 4}, 3, 1, false},
        {{4, 4}, std::numeric_limits<double>::infinity(), 1, true}, // covers all, fading nowhere
    };
    for (const Case& c : cases) {
        QImage canvas = empty.copy();
        GlowStamp(canvas).draw({c.centre.x(), c.centre.y(), c.radius, qRgb(255, 255, 255), c.alpha},
                               canvas.rect());
        QCOMPARE(canvas != empty, c.changes);
    }
}

void StarfieldPainterTest::nebulaeAreDrawnAfreshOnlyPerStep() {
    StarfieldSimulation::Nebula nebula;
    nebula.radius = 60;
    nebula.hue = 200;
    QList<StarfieldSimulation::Nebula> nebulae{nebula, nebula};
    nebulae[1].radius = 90;
    const QPointF centre(100, 100);
    NebulaLayer layer;
    // The areas to draw again: a picture's, and the one it leaves where it moved.
    QCOMPARE(layer.update(nebulae, centre, 1.0), (QList<QRect>{{40, 40, 120, 120}, {10, 10, 180, 180}}));
    QCOMPARE(layer.renders(), 2);
    // Less than half a step: the same pictures.
    const double step = NebulaLayer::StepDegrees * std::numbers::pi / 180;
    nebulae[0].rotation += 0.4 * step;
    QVERIFY(layer.update(nebulae, centre, 1.0).isEmpty());
    QCOMPARE(layer.renders(), 2);
    // One nebula past the step: its picture alone is drawn again.
    nebulae[0].rotation += 0.2 * step;
    QCOMPARE(layer.update(nebulae, centre, 1.0), (QList<QRect>{{40, 40, 120, 120}, {40, 40, 120, 120}}));
    QCOMPARE(layer.renders(), 3);
    // A new field with the same rotations (all new nebulae start somewhere) or a new pixel ratio: anew.
    nebulae[1].hue = 10;
    layer.update(nebulae, centre, 1.0);
    QCOMPARE(layer.renders(), 4);
    layer.update(nebulae, centre, 2.0);
    QCOMPARE(layer.renders(), 6);
    // Moved with the canvas's middle: the same pictures elsewhere. Gone: their areas are drawn without them.
    QCOMPARE(layer.update(nebulae, centre + QPointF(5, 0), 2.0).size(), 4);
    QCOMPARE(layer.renders(), 6);
    QCOMPARE(layer.update({}, centre, 2.0), (QList<QRect>{{90, 80, 240, 240}, {30, 20, 360, 360}}));
}

void StarfieldPainterTest::aNebulaPictureMatchesTheNebulaPaintedDirectly() {
    StarfieldSimulation::Nebula nebula;
    nebula.radius = 80.4;
    nebula.hue = 280;
    nebula.rotation = 2 * NebulaLayer::StepDegrees * std::numbers::pi / 180;
    const QPointF centre(100, 90);
    QImage expected = night(QSize(200, 180));
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        QRadialGradient gradient(centre, nebula.radius);
        gradient.setColorAt(0, QColor::fromHslF(float(nebula.hue / 360), 0.7f, 0.6f, 0.1f));
        gradient.setColorAt(1, Qt::transparent);
        const QRectF bounds(centre.x() - nebula.radius, centre.y() - nebula.radius, 2 * nebula.radius,
                            2 * nebula.radius);
        const double degrees = nebula.rotation * 180 / std::numbers::pi;
        QPainterPath path;
        path.arcMoveTo(bounds, -degrees);
        path.arcTo(bounds, -degrees, -270);
        path.closeSubpath();
        painter.fillPath(path, gradient);
    }
    QImage drawn = night(QSize(200, 180));
    NebulaLayer layer;
    layer.update({nebula}, centre, 1.0);
    layer.blend(drawn, drawn.rect());
    QVERIFY(largestDifference(drawn, expected) <= 2);
    QVERIFY(drawn != night(QSize(200, 180)));
}

void StarfieldPainterTest::aFrameDrawnTileByTileIsTheWholeFrame() {
    // Two fields from the same numbers: one for the painter, which draws only the tiles that can change, one
    // drawn whole. Every frame must come out the same to the last bit: while stars settle, are pushed by the
    // pointer, twinkle and change colour, while a nebula steps, when a star that came to rest leaps away
    // (as at the canvas's edge), and at a new size with twice the pixels.
    struct Stage {
        QSizeF size;
        qreal ratio;
        int frames;
        int stars; // few, so that most tiles come to rest
    };
    StarfieldSimulation field = fixedField(QSizeF(1, 1));
    StarfieldSimulation whole = fixedField(QSizeF(1, 1));
    const auto onBoth = [&](const std::function<void(StarfieldSimulation&)>& change) {
        change(field);
        change(whole);
    };
    StarfieldPainter painter;
    double now = 0;
    for (const Stage& stage : {Stage{{330, 250}, 1.0, 480, 60}, Stage{{157, 101}, 2.0, 40, 600}}) {
        onBoth([&](StarfieldSimulation& f) {
            f.resize(stage.size.width(), stage.size.height());
            f.particles().resize(stage.stars);
        });
        painter.resize(stage.size, stage.ratio);
        QImage canvas = night((stage.size * stage.ratio).toSize());
        canvas.setDevicePixelRatio(stage.ratio);
        NebulaLayer nebulae;
        for (int frame = 0; frame < stage.frames; ++frame) {
            if (frame == 60 || frame == 120)
                onBoth([&](StarfieldSimulation& f) { f.movePointer(120, 90, now); });
            // The first star holds still and keeps its colour, then leaps to the opposite corner.
            if (frame >= 300 && stage.stars < 600) {
                onBoth([&](StarfieldSimulation& f) {
                    StarfieldSimulation::Particle& star = f.particles().first();
                    star.speedX = star.speedY = 0;
                    star.hue = 100;
                    if (frame == 400) {
                        star.x = stage.size.width() - star.x;
                        star.y = stage.size.height() - star.y;
                    }
                });
            }
            now += 16;
            painter.drawFrame(field, now);
            drawWholeFrame(canvas, nebulae, whole, now);
            if (painter.canvas() != canvas)
                QFAIL(qPrintable(QStringLiteral("frame %1 of %2 × %3 differs by up to %4")
                                     .arg(frame)
                                     .arg(canvas.width())
                                     .arg(canvas.height())
                                     .arg(largestDifference(painter.canvas(), canvas))));
        }
        QVERIFY(field.twinkling() || stage.ratio == 2.0);
    }
}

void StarfieldPainterTest::aFrameHandedOnIsNeverDrawnOver() {
    const QSizeF size(120, 80);
    StarfieldSimulation field = fixedField(size);
    StarfieldPainter painter;
    painter.resize(size, 1.0);
    double now = 0;
    painter.drawFrame(field, now += 16);
    // As the scene graph does: each frame's image replaces the one before, which is held while the next frame
    // is drawn. Nothing is copied for that (a copy would get a new serial), and the image shows the frame.
    const qint64 canvas = painter.canvas().cacheKey() >> 32;
    QImage shown = painter.shownFrame();
    for (int i = 0; i < 4; ++i) {
        painter.drawFrame(field, now += 16);
        shown = painter.shownFrame();
        QCOMPARE(painter.canvas().cacheKey() >> 32, canvas);
        QCOMPARE(shown, painter.canvas());
    }
    // A resize while a frame is still shown: its pixels stay valid until it is let go of.
    const QImage kept = shown.copy();
    painter.resize(QSizeF(60, 40), 1.0);
    QCOMPARE(shown, kept);
    shown = QImage();
    QCOMPARE(painter.shownFrame().size(), QSize(60, 40));
    painter.resize(QSizeF(0, 40), 1.0);
    QVERIFY(painter.shownFrame().isNull());
}

void StarfieldPainterTest::trailsFadeToTheNightColour() {
    const QSizeF size(60, 40);
    StarfieldPainter painter;
    painter.resize(size, 2.0);
    QCOMPARE(painter.canvas().size(), QSize(120, 80));
    StarfieldSimulation field = fixedField(size);
    double now = 0;
    for (int i = 0; i < 5; ++i)
        painter.drawFrame(field, now += 16);
    QVERIFY(painter.canvas() != night(QSize(120, 80)));
    // With nothing left to draw, the veil alone takes every pixel back to the night within a few seconds
    // (a pixel may stay a level or two above it, as on a browser's canvas).
    StarfieldSimulation empty([] { return 0.5; }, 0);
    for (int i = 0; i < 120; ++i)
        painter.drawFrame(empty, now += 16);
    QVERIFY(largestDifference(painter.canvas(), night(QSize(120, 80))) <= 10);
}

void StarfieldPainterTest::theGpuMeshIsAFanPerParticleFadingToItsRim() {
    StarfieldSimulation field = fixedField(QSizeF(300, 200));
    QSGGeometryNode node;
    StarfieldMesh::fillParticles(node, field, 0);
    const QSGGeometry* geometry = node.geometry();
    QVERIFY(geometry);
    constexpr int Fan = StarfieldMesh::ParticleSegments + 1;
    QCOMPARE(geometry->vertexCount(), int(field.particles().size()) * Fan);
    QCOMPARE(geometry->indexCount(), int(field.particles().size()) * StarfieldMesh::ParticleSegments * 3);
    const QSGGeometry::ColoredPoint2D* vertices = geometry->vertexDataAsColoredPoint2D();
    const quint32* indices = geometry->indexDataAsUInt();
    for (qsizetype i = 0; i < field.particles().size(); ++i) {
        const StarfieldSimulation::Particle& p = field.particles().at(i);
        const QSGGeometry::ColoredPoint2D& centre = vertices[i * Fan];
        // Within float's rounding of the particle's place; the expected value is not rounded through float
        // itself, since GCC 12's vectoriser at -O2 drops such a round trip.
        QVERIFY(std::hypot(centre.x - p.x, centre.y - p.y) < 1e-3);
        // The centre in the particle's colour at its opacity, premultiplied; the rim transparent, on the
        // circle.
        const QRgb expected =
            qPremultiply(qRgba(qRed(StarColours::particle(p.hue)), qGreen(StarColours::particle(p.hue)),
                               qBlue(StarColours::particle(p.hue)), qRound(p.opacity * 255)));
        QVERIFY(std::abs(int(centre.a) - qAlpha(expected)) <= 1);
        QVERIFY(std::abs(int(centre.r) - qRed(expected)) <= 1);
        QVERIFY(std::abs(int(centre.b) - qBlue(expected)) <= 1);
        for (int k = 1; k < Fan; ++k) {
            const QSGGeometry::ColoredPoint2D& rim = vertices[i * Fan + k];
            QCOMPARE(rim.a, uchar(0));
            QVERIFY(std::abs(std::hypot(rim.x - centre.x, rim.y - centre.y) - p.size) < 1e-3);
        }
        // Every triangle of the fan starts at its own centre.
        for (int t = 0; t < StarfieldMesh::ParticleSegments; ++t)
            QCOMPARE(indices[(i * StarfieldMesh::ParticleSegments + t) * 3], quint32(i * Fan));
    }
}

void StarfieldPainterTest::theGpuMeshFollowsTheNebulaArcAndChord() {
    StarfieldSimulation field = fixedField(QSizeF(400, 300));
    QSGGeometryNode node;
    StarfieldMesh::fillNebulae(node, field);
    constexpr int Fan = StarfieldMesh::ArcSegments + StarfieldMesh::ChordSegments + 1;
    QCOMPARE(node.geometry()->vertexCount(), int(field.nebulae().size()) * Fan);
    const QSGGeometry::ColoredPoint2D* vertices = node.geometry()->vertexDataAsColoredPoint2D();
    const StarfieldSimulation::Nebula& n = field.nebulae().first();
    const QColor colour = StarColours::nebula(n.hue);
    QCOMPARE(QPointF(vertices[0].x, vertices[0].y), QPointF(200, 150));
    QVERIFY(std::abs(int(vertices[0].a) - colour.alpha()) <= 1);
    // The arc: from the rotation on, three quarters of a turn clockwise on the screen, faded out.
    const auto& first = vertices[1];
    QVERIFY(std::abs(first.x - (200 + n.radius * std::cos(n.rotation))) < 1e-2);
    QVERIFY(std::abs(first.y - (150 + n.radius * std::sin(n.rotation))) < 1e-2);
    const auto& last = vertices[1 + StarfieldMesh::ArcSegments];
    QVERIFY(std::abs(last.x - (200 + n.radius * std::cos(n.rotation + 1.5 * std::numbers::pi))) < 1e-2);
    QCOMPARE(first.a, uchar(0));
    QCOMPARE(last.a, uchar(0));
    // The chord's middle lies at 0.707 of the radius, where the gradient keeps 29 % of the centre's strength.
    const auto& middle = vertices[1 + StarfieldMesh::ArcSegments + StarfieldMesh::ChordSegments / 2];
    QVERIFY(std::abs(std::hypot(middle.x - 200, middle.y - 150) - n.radius * std::sqrt(0.5)) < 1e-2);
    QVERIFY(std::abs(int(middle.a) - qRound(colour.alpha() * (1 - std::sqrt(0.5)))) <= 1);
}

void StarfieldPainterTest::theGpuMeshIsMadeAgainOnlyForAnotherField() {
    StarfieldSimulation field = fixedField(QSizeF(300, 200));
    QSGGeometryNode node;
    StarfieldMesh::fillParticles(node, field, 0);
    const QSGGeometry* made = node.geometry();
    field.step(16);
    StarfieldMesh::fillParticles(node, field, 16);
    QCOMPARE(node.geometry(), made);
    // A field not yet sized has nothing to draw: an empty geometry, not a stale one.
    StarfieldSimulation empty([] { return 0.5; }, 0);
    StarfieldMesh::fillParticles(node, empty, 0);
    QCOMPARE(node.geometry()->vertexCount(), 0);
}

QTEST_GUILESS_MAIN(StarfieldPainterTest)
#include "starfieldpaintertest.moc"
