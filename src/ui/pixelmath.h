#pragma once

#include <QRgb>

// A 32-bit pixel's four 8-bit channels times a / 255, rounded as Qt's raster engine rounds them, two
// channels at a time, so that what is blended here matches what a painter would have blended.
inline QRgb byteMul(QRgb x, uint a) {
    uint low = (x & 0xff00ff) * a;
    low = ((low + ((low >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    uint high = ((x >> 8) & 0xff00ff) * a;
    high = (high + ((high >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return high | low;
}

// A premultiplied pixel laid over another, as a painter's source-over composition lays it.
inline QRgb sourceOver(QRgb over, QRgb under) {
    return over + byteMul(under, 255 - qAlpha(over));
}
