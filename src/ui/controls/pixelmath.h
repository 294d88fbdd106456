#pragma once

#include <QRgb>
#include <QtGlobal>

// An 8-bit channel times a / 255, rounded as Qt's raster engine rounds it, so that what is blended here
// matches what a painter would have blended. Every step fits in 16 bits, which lets a compiler work on eight
// channels at once with the plainest vector instructions.
inline quint16 mul255(quint16 x, quint16 a) {
    const auto t = quint16(x * a);
    return quint16((t + (t >> 8) + 0x80) >> 8);
}

// A 32-bit pixel's four channels times a / 255, each rounded as mul255 rounds it: the channels are spread
// over the 16-bit lanes of one 64-bit number, so that one multiplication serves all four.
inline QRgb byteMul(QRgb x, uint a) {
    constexpr quint64 lanes = 0x00ff00ff00ff00ffULL;
    quint64 t = ((quint64(x) | quint64(x) << 24) & lanes) * a;
    t = ((t + ((t >> 8) & lanes) + 0x0080008000800080ULL) >> 8) & lanes;
    return QRgb(t) | QRgb(t >> 24);
}

// A premultiplied pixel laid over another, as a painter's source-over composition lays it.
inline QRgb sourceOver(QRgb over, QRgb under) {
    return over + byteMul(under, 255 - qAlpha(over));
}

// A row of premultiplied pixels laid over another, channel by channel so that a compiler works on many at
// once. The rows must not overlap.
inline void sourceOverSpan(uchar* __restrict under, const uchar* __restrict over, int pixels) {
    // Where a 32-bit pixel keeps its alpha in memory.
    constexpr int alpha = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0;
    for (int i = 0; i < pixels * 4; i += 4) {
        const auto keep = quint16(255 - over[i + alpha]);
        under[i] = uchar(over[i] + mul255(under[i], keep));
        under[i + 1] = uchar(over[i + 1] + mul255(under[i + 1], keep));
        under[i + 2] = uchar(over[i + 2] + mul255(under[i + 2], keep));
        under[i + 3] = uchar(over[i + 3] + mul255(under[i + 3], keep));
    }
}
