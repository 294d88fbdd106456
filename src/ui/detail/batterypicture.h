#pragma once

#include <QString>

// Which of the six battery pictures shows a charge level: the charging picture while the mouse charges,
// otherwise the level nearest to the reported percentage (5, 25, 50, 75 or 100).
class BatteryPicture {
public:
    static QString forLevel(int battery, int chargeFlag);
};
