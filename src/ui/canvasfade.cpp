#include "ui/canvasfade.h"

namespace {

// x's four 8-bit channels times a / 255, rounded as the raster engine rounds them, two channels at a time.
inline QRgb byteMul(QRgb x, uint a) {
    uint low = (x & 0xff00ff) * a;
    low = ((low + ((low >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    uint high = ((x >> 8) & 0xff00ff) * a;
    high = (high + ((high >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return high | low;
}

} // namespace

void CanvasFade::apply(const QImage& from, QImage& to, QColor veil) {
    Q_ASSERT(from.size() == to.size() && from.depth() == 32 && to.depth() == 32);
    const QRgb over = qPremultiply(veil.rgba());
    const uint keep = 255 - qAlpha(over);
    const int width = from.width();
    for (int y = 0; y < from.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(from.constScanLine(y));
        auto* target = reinterpret_cast<QRgb*>(to.scanLine(y));
        for (int x = 0; x < width; ++x)
            target[x] = over + byteMul(source[x], keep);
    }
}
