#include "ui/detail/batterypicture.h"

#include <array>
#include <cstdlib>

QString BatteryPicture::forLevel(int battery, int chargeFlag) {
    if (chargeFlag != 0)
        return QStringLiteral(":/svgs/battery_charge.svg");
    constexpr std::array levels{5, 25, 50, 75, 100};
    int nearest = levels.front();
    for (const int level : levels) {
        // Ties go to the higher picture: a half-way level reads as the fuller one.
        if (std::abs(battery - level) <= std::abs(battery - nearest))
            nearest = level;
    }
    return QStringLiteral(":/svgs/battery_%1.svg").arg(nearest);
}
