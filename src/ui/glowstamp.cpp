#include "ui/glowstamp.h"

#include "ui/pixelmath.h"

#include <algorithm>
#include <cmath>

void GlowStamp::draw(QImage& canvas, QPointF centre, double radius, QRgb colour, double alpha) {
    Q_ASSERT(canvas.depth() == 32);
    if (!(radius > 0) || !(alpha > 0))
        return;
    const int left = std::max(0, int(std::floor(centre.x() - radius)));
    const int right = std::min(canvas.width(), int(std::ceil(centre.x() + radius)));
    const int top = std::max(0, int(std::floor(centre.y() - radius)));
    const int bottom = std::min(canvas.height(), int(std::ceil(centre.y() + radius)));
    const QRgb opaque = colour | 0xff000000;
    const double peak = std::min(alpha, 1.0) * 255;
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        const double dy = y + 0.5 - centre.y();
        for (int x = left; x < right; ++x) {
            const double dx = x + 0.5 - centre.x();
            const double distance = std::sqrt(dx * dx + dy * dy);
            if (distance >= radius)
                continue;
            const auto strength = uint(peak * (1 - distance / radius) + 0.5);
            if (strength > 0)
                line[x] = sourceOver(byteMul(opaque, strength), line[x]);
        }
    }
}
