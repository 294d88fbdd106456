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

// A 32-bit pixel's four channels times a / 255.
inline QRgb byteMul(QRgb x, uint a) {
    const auto factor = quint16(a);
    return QRgb(mul255(quint16(qAlpha(x)), factor)) << 24 | QRgb(mul255(quint16(qRed(x)), factor)) << 16 |
           QRgb(mul255(quint16(qGreen(x)), factor)) << 8 | QRgb(mul255(quint16(qBlue(x)), factor));
}

// A premultiplied pixel laid over another, as a painter's source-over composition lays it.
inline QRgb sourceOver(QRgb over, QRgb under) {
    return over + byteMul(under, 255 - qAlpha(over));
}
