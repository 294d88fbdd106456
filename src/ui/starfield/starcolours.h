#pragma once

#include <QColor>
#include <QRgb>

// The star field's colours, one place for the CPU's painter and the GPU's triangles.
class StarColours {
public:
    // A particle's opaque colour at the whole degree of its hue (light and fully saturated).
    static QRgb particle(double hue);
    // A nebula's colour at its centre: its hue, softer, at a tenth of full opacity.
    static QColor nebula(double hue);
};
