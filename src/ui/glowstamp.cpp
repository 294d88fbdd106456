#include "ui/glowstamp.h"

#include "ui/pixelmath.h"

#include <algorithm>
#include <cmath>

GlowStamp::GlowStamp(QImage& canvas)
    : m_bits(canvas.bits()), m_stride(canvas.bytesPerLine()), m_width(canvas.width()),
      m_height(canvas.height()) {
    Q_ASSERT(canvas.isNull() || canvas.depth() == 32);
}

void GlowStamp::draw(QPointF centre, double radius, QRgb colour, double alpha) {
    if (!(radius > 0) || !(alpha > 0) || !std::isfinite(centre.x()) || !std::isfinite(centre.y()) || !m_bits)
        return;
    // Clamped before they become whole numbers, so that no distance is too large for one.
    const int left = int(std::clamp(std::floor(centre.x() - radius), 0.0, double(m_width)));
    const int right = int(std::clamp(std::ceil(centre.x() + radius), 0.0, double(m_width)));
    const int top = int(std::clamp(std::floor(centre.y() - radius), 0.0, double(m_height)));
    const int bottom = int(std::clamp(std::ceil(centre.y() + radius), 0.0, double(m_height)));
    const QRgb opaque = colour | 0xff000000;
    const auto peak = float(std::min(alpha, 1.0) * 255);
    const auto r = float(radius);
    const float inverse = 1 / r;
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_bits + y * m_stride);
        const auto dy = float(y + 0.5 - centre.y());
        for (int x = left; x < right; ++x) {
            const auto dx = float(x + 0.5 - centre.x());
            const float squared = dx * dx + dy * dy;
            if (squared >= r * r)
                continue;
            const auto strength = uint(peak * (1 - std::sqrt(squared) * inverse) + 0.5f);
            if (strength > 0)
                line[x] = sourceOver(byteMul(opaque, strength), line[x]);
        }
    }
}
