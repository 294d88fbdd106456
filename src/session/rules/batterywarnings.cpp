#include "session/rules/batterywarnings.h"

std::optional<BatteryWarning> BatteryWarnings::take(const BatteryInfo& reading) {
    const int level = reading.battery_value;
    if (level <= 0)
        return std::nullopt;
    const bool charging = reading.charge_flag != 0;
    std::optional<BatteryWarning> warning;
    for (std::size_t i = 0; i < Thresholds.size(); ++i) {
        const int threshold = Thresholds.at(i);
        if (level > threshold && (charging || level >= threshold + RechargeMargin))
            m_warned.at(i) = false;
        if (!charging && level <= threshold && !m_warned.at(i)) {
            m_warned.at(i) = true;
            // The thresholds fall, so the last one reached is the lowest.
            warning = BatteryWarning{level, threshold};
        }
    }
    return warning;
}
