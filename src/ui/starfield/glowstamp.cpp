/*
 * Finds the canvas pixels a glow's disc can touch, then lays its colour over each with a strength
 * that falls linearly with the distance from the centre.
 */
#include "ui/starfield/glowstamp.h"

#include "ui/controls/pixelmath.h"

#include <algorithm>
#include <cmath>

// The pixels' address is taken once here, and draw() writes through it. A null canvas gives no
// address, and area() is then empty.
GlowStamp::GlowStamp(QImage& canvas)
    : m_bits(canvas.bits()), m_stride(canvas.bytesPerLine()), m_width(canvas.width()),
      m_height(canvas.height()) {
    Q_ASSERT(canvas.isNull() || canvas.depth() == 32);
}

QRect GlowStamp::area(const Glow& glow) const {
    // Written as negations so that a radius or alpha that is not a number is refused too.
    if (!(glow.radius > 0) || !(glow.alpha > 0) || !std::isfinite(glow.x) || !std::isfinite(glow.y) ||
        !m_bits)
        return {};
    // Clamped before they become whole numbers, so that no distance is too large for one.
    const int left = int(std::clamp(std::floor(glow.x - glow.radius), 0.0, double(m_width)));
    const int right = int(std::clamp(std::ceil(glow.x + glow.radius), 0.0, double(m_width)));
    const int top = int(std::clamp(std::floor(glow.y - glow.radius), 0.0, double(m_height)));
    const int bottom = int(std::clamp(std::ceil(glow.y + glow.radius), 0.0, double(m_height)));
    if (left >= right || top >= bottom)
        return {};
    // QRect's corners are inclusive: centre 10 and radius 2.5 span 7 to 13, which are pixels 7 to
    // 12.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void GlowStamp::draw(const Glow& glow, const QRect& clip) {
    const QRect pixels = area(glow).intersected(clip);
    if (pixels.isEmpty())
        return;
    const QRgb opaque = glow.colour | 0xff000000;
    const auto peak = float(std::min(glow.alpha, 1.0) * 255);
    const auto r = float(glow.radius);
    const float inverse = 1 / r;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_bits + y * m_stride);
        // Distances are measured from the pixel's middle.
        const auto dy = float(y + 0.5 - glow.y);
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const auto dx = float(x + 0.5 - glow.x);
            const float squared = dx * dx + dy * dy;
            if (squared >= r * r)
                continue;
            // Alpha 0.5, radius 4 and distance 2 give 127.5 * 0.5 + 0.5, cut to 64.
            const auto strength = uint(peak * (1 - std::sqrt(squared) * inverse) + 0.5f);
            if (strength > 0)
                line[x] = sourceOver(byteMul(opaque, strength), line[x]);
        }
    }
}
