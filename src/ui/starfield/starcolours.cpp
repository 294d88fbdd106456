/*
 * Turns hues in degrees into colours, holding those outside the circle at its nearest end instead
 * of wrapping them round.
 */
#include "ui/starfield/starcolours.h"

#include <algorithm>
#include <array>

QRgb StarColours::particle(double hue) {
    // Made once: a particle's colour is asked for 600 times a frame.
    static const std::array<QRgb, 360> colours = [] {
        std::array<QRgb, 360> table{};
        for (int degree = 0; degree < 360; ++degree)
            table.at(size_t(degree)) = QColor::fromHslF(float(degree) / 360, 1.0f, 0.9f).rgb();
        return table;
    }();
    // The fraction is cut off: 59.9 takes entry 59, and 360 takes entry 359.
    return colours.at(size_t(std::clamp(int(hue), 0, 359)));
}

QColor StarColours::nebula(double hue) {
    return QColor::fromHslF(float(std::clamp(hue, 0.0, 359.999) / 360), 0.7f, 0.6f, 0.1f);
}
