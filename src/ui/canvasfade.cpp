/*
 * Scales every channel of the canvas by what the veil lets through and adds the veil's
 * premultiplied colour, row by row.
 */
#include "ui/canvasfade.h"

#include "ui/pixelmath.h"

#include <array>
#include <cstring>

void CanvasFade::apply(QImage& canvas, QColor veil) {
    Q_ASSERT(canvas.depth() == 32);
    const QRgb over = qPremultiply(veil.rgba());
    // A veil alpha of 51 gives keep 204: a canvas channel of 255 becomes at most 51 + 204 = 255,
    // so premultiplied sums fit a byte.
    const auto keep = quint16(255 - qAlpha(over));
    // The veil's channels in the order a 32-bit pixel keeps them in memory.
    std::array<quint8, 4> channels{};
    std::memcpy(channels.data(), &over, 4);
    const int bytes = canvas.width() * 4;
    for (int y = 0; y < canvas.height(); ++y) {
        uchar* line = canvas.scanLine(y);
        for (int i = 0; i < bytes; i += 4) {
            line[i] = uchar(channels[0] + mul255(line[i], keep));
            line[i + 1] = uchar(channels[1] + mul255(line[i + 1], keep));
            line[i + 2] = uchar(channels[2] + mul255(line[i + 2], keep));
            line[i + 3] = uchar(channels[3] + mul255(line[i + 3], keep));
        }
    }
}
