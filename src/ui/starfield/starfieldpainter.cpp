/*
 * Draws each frame over the last one in a single pixel buffer, touching only the tiles whose
 * outcome can differ. A tile becomes active because it changed in the last frame, because the
 * nebula layer reports its area, or because a glow there differs from the one before. The glows
 * are then sorted by tile, and each active tile is drawn and compared with its former pixels; the
 * result decides whether it starts the next frame active. Until resize has made a canvas,
 * drawFrame does nothing and shownFrame gives a null image.
 */
#include "ui/starfield/starfieldpainter.h"

#include "ui/starfield/starcolours.h"

#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t CacheLine = 64;
// 16 pixels of 4 bytes make 64: the build stops if the tile side changes without the alignment
// that the canvas's stride relies on.
static_assert(TileGrid::Side * 4 == CacheLine);

} // namespace

// The old canvas, glows and tiles go before the size is checked, so an empty size leaves a null
// canvas and no tiles.
void StarfieldPainter::resize(QSizeF size, qreal pixelRatio) {
    const int width = qCeil(size.width() * pixelRatio);
    const int height = qCeil(size.height() * pixelRatio);
    m_canvas = QImage();
    m_pixels.reset();
    m_lastGlows.clear();
    m_tiles.resize(QSize());
    if (width <= 0 || height <= 0)
        return;
    // Every line starts a cache line, so that a tile's line of pixels is one cache line and no more.
    const qsizetype stride = (qsizetype(width) * 4 + CacheLine - 1) / CacheLine * CacheLine;
    // A width of 100 pixels takes 400 bytes a line, rounded up to a stride of 448. Memory from the
    // aligned new must go back through the matching aligned delete, hence the deleter.
    m_pixels = std::shared_ptr<uchar[]>(
        new (std::align_val_t(CacheLine)) uchar[size_t(stride) * size_t(height)],
        [](uchar* pixels) { operator delete[](pixels, std::align_val_t(CacheLine)); });
    m_canvas = QImage(m_pixels.get(), width, height, stride, QImage::Format_RGB32);
    m_canvas.setDevicePixelRatio(pixelRatio);
    // Opaque from the first fill on, so the trails blend onto an opaque canvas.
    m_canvas.fill(Night);
    m_tiles.resize(m_canvas.size());
}

QImage StarfieldPainter::shownFrame() const {
    if (m_canvas.isNull())
        return {};
    // The image takes a heap copy of the shared pointer as its cleanup argument; deleting that
    // copy with the last image that uses the buffer drops its hold on the pixels. The const
    // pointer makes the image read-only, so writing to it would detach it instead of touching the
    // canvas.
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

GlowStamp::Glow StarfieldPainter::glowOf(const StarfieldSimulation& simulation,
                                         const StarfieldSimulation::Particle& particle, qreal ratio,
                                         double nowMs) {
    // With 64 steps a pixel, 10.01 becomes 641 / 64 = 10.015625, so tiny moves yield equal glows.
    const auto step = [](double pixels) { return std::round(pixels * PositionSteps) / PositionSteps; };
    return {step(particle.x * ratio), step(particle.y * ratio), particle.size * ratio,
            StarColours::particle(particle.hue), simulation.alpha(particle, nowMs)};
}

void StarfieldPainter::drawFrame(StarfieldSimulation& simulation, double nowMs) {
    if (m_canvas.isNull())
        return;
    m_tiles.beginFrame();
    const qreal ratio = m_canvas.devicePixelRatio();
    const QPointF centre(simulation.width() / 2, simulation.height() / 2);
    // Runs before the step below, so the nebulae are drawn at the rotation the previous step left.
    for (const QRect& area : m_nebulae.update(simulation.nebulae(), centre, ratio))
        m_tiles.activate(area);

    simulation.step(nowMs);
    GlowStamp stamp(m_canvas);
    m_glows.clear();
    m_glows.reserve(simulation.particles().size());
    for (const StarfieldSimulation::Particle& particle : simulation.particles()) {
        const GlowStamp::Glow glow = glowOf(simulation, particle, ratio, nowMs);
        m_glows.append({glow, stamp.area(glow)});
    }
    // Activation must be complete before the sort, which records glows for active tiles only.
    activateChangedGlows();
    sortGlowsIntoTiles();

    // The glows are sorted by tile, and the tiles are drawn in order.
    auto next = m_tileGlows.cbegin();
    for (int tile = 0; tile < m_tiles.count(); ++tile) {
        if (!m_tiles.active(tile))
            continue;
        // Since inactive tiles have no entries, skipping them above cannot leave next stuck on an
        // entry of an earlier tile.
        const auto first = next;
        while (next != m_tileGlows.cend() && qint64(*next >> 32) == tile)
            ++next;
        drawTile(tile, stamp, {first, next});
    }
    // This frame's glows become the next one's comparison, and the old list's memory is used
    // again.
    std::swap(m_glows, m_lastGlows);
}

// Glows are matched by index, as a particle keeps its place in the list. A changed glow activates
// its old area too, where it must no longer be drawn. When the counts differ no pairing holds, so
// all old and new areas are activated.
void StarfieldPainter::activateChangedGlows() {
    const bool sameStars = m_glows.size() == m_lastGlows.size();
    for (qsizetype i = 0; i < m_glows.size(); ++i) {
        if (sameStars && m_glows.at(i).glow == m_lastGlows.at(i).glow)
            continue;
        m_tiles.activate(m_glows.at(i).area);
        if (sameStars)
            m_tiles.activate(m_lastGlows.at(i).area);
    }
    if (!sameStars) {
        for (const PlacedGlow& last : m_lastGlows)
            m_tiles.activate(last.area);
    }
}

// Glow 7 in tile 3 becomes 3 << 32 | 7, so sorting plain numbers orders by tile first and then by
// glow, and overlapping glows keep the particles' order. A glow off the canvas gives an empty
// rectangle, and the loops do not run.
void StarfieldPainter::sortGlowsIntoTiles() {
    m_tileGlows.clear();
    for (qsizetype i = 0; i < m_glows.size(); ++i) {
        const QRect tiles = m_tiles.tilesMeeting(m_glows.at(i).area);
        for (int row = tiles.top(); row <= tiles.bottom(); ++row) {
            for (int column = tiles.left(); column <= tiles.right(); ++column) {
                const int tile = row * m_tiles.columns() + column;
                if (m_tiles.active(tile))
                    m_tileGlows.push_back(quint64(tile) << 32 | quint64(i));
            }
        }
    }
    std::sort(m_tileGlows.begin(), m_tileGlows.end());
}

void StarfieldPainter::drawTile(int tile, GlowStamp& stamp, std::span<const quint64> glows) {
    const QRect pixels = m_tiles.rect(tile);
    const qsizetype rowBytes = qsizetype(pixels.width()) * 4;
    // Sized for a full tile; tiles cut at the canvas's edge use only the front part, packed by
    // rowBytes.
    std::array<uchar, TileGrid::Side * TileGrid::Side * 4> before;
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(before.data() + y * rowBytes,
                    m_canvas.constScanLine(pixels.top() + y) + pixels.left() * 4, size_t(rowBytes));

    m_fade.apply(m_canvas, pixels);
    m_nebulae.blend(m_canvas, pixels);
    for (const quint64 entry : glows)
        stamp.draw(m_glows.at(qsizetype(entry & 0xffffffffu)).glow, pixels);

    // One differing line is enough to keep the tile active for the next frame.
    bool changed = false;
    for (int y = 0; y < pixels.height() && !changed; ++y)
        changed =
            std::memcmp(before.data() + y * rowBytes,
                        m_canvas.constScanLine(pixels.top() + y) + pixels.left() * 4, size_t(rowBytes)) != 0;
    m_tiles.setChanged(tile, changed);
}
