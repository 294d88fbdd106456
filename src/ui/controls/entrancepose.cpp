/*
 * Maps an animation type to start and end values, taking most shifts from the element's own size;
 * a positive shift starts it to the right or below, a negative one to the left or above.
 */
#include "ui/controls/entrancepose.h"

QList<EntrancePose::Change> EntrancePose::of(const QString& type, QSizeF size, double bottom,
                                             double windowHeight) {
    const QString shiftX = QStringLiteral("shiftX");
    const QString shiftY = QStringLiteral("shiftY");
    if (type == QLatin1String("header"))
        return {{shiftY, -60, 0}};
    if (type == QLatin1String("sidebar"))
        return {{shiftY, size.height(), 0}};
    if (type == QLatin1String("tab"))
        return {{shiftX, size.width(), 0}};
    if (type == QLatin1String("mouseKey"))
        return {{shiftX, -size.width(), 0}};
    if (type == QLatin1String("content"))
        return {{QStringLiteral("opacity"), 0, 1}, {QStringLiteral("scale"), 0.5, 1}};
    if (type == QLatin1String("footer")) {
        // Far enough down to start below the window's bottom edge.
        const double below = windowHeight - bottom + size.height();
        // Window height 800, bottom 780 and height 50 give 70, which puts the top edge at 800.
        return {{shiftY, below > 0 ? below : size.height(), 0}};
    }
    return {};
}
