/*
 * Reduces the veil to four premultiplied bytes and the share of the canvas it leaves, then adds
 * the veil to the scaled canvas byte by byte.
 */
#include "ui/starfield/canvasfade.h"

#include "ui/controls/pixelmath.h"

#include <cstring>

CanvasFade::CanvasFade(QColor veil) {
    // A black veil of alpha 51 keeps 204 of 255, so a channel of 200 falls to 160.
    const QRgb over = qPremultiply(veil.rgba());
    m_keep = quint16(255 - qAlpha(over));
    std::memcpy(m_channels.data(), &over, 4);
}

void CanvasFade::apply(QImage& canvas, const QRect& area) const {
    Q_ASSERT(canvas.depth() == 32);
    const QRect inside = area.intersected(canvas.rect());
    if (inside.isEmpty())
        return;
    // Local copies, since writes through a uchar pointer might otherwise change the members and
    // force reloads.
    const std::array<quint8, 4> channels = m_channels;
    const quint16 keep = m_keep;
    const int bytes = inside.width() * 4;
    uchar* const bits = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        uchar* line = bits + y * stride + inside.left() * 4;
        for (int i = 0; i < bytes; i += 4) {
            line[i] = uchar(channels[0] + mul255(line[i], keep));
            line[i + 1] = uchar(channels[1] + mul255(line[i + 1], keep));
            line[i + 2] = uchar(channels[2] + mul255(line[i + 2], keep));
            line[i + 3] = uchar(channels[3] + mul255(line[i + 3], keep));
        }
    }
}
