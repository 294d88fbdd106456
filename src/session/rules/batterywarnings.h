#pragma once

#include "protocol/batteryinfo.h"

#include <array>
#include <optional>

// A low-battery warning to give: the level read and the threshold it reached.
struct BatteryWarning {
    int level = 0;
    int threshold = 0;
    friend bool operator==(const BatteryWarning&, const BatteryWarning&) = default;
};

// When a wireless mouse's battery deserves a warning: once when it falls to 15 % or below while not charging,
// once more at 5 %, and not again for a threshold until the battery has been charged above it. One object
// per mouse, kept across its reconnections, so that a reconnect does not repeat a warning.
class BatteryWarnings {
public:
    static constexpr std::array<int, 2> Thresholds{15, 5};
    // Seen this far above a threshold without a charging reading (the mouse was charged while the program
    // did not watch), the battery counts as charged above it; nearer, a reading's jitter would re-arm it.
    static constexpr int RechargeMargin = 5;

    // The warning this reading calls for, if any. A reading that passes both thresholds at once gives one
    // warning, for the lower. A level of 0 or less is taken for no reading (a receiver whose mouse is off
    // answers so) and changes nothing.
    std::optional<BatteryWarning> take(const BatteryInfo& reading);

private:
    // Per threshold, in the order of Thresholds: warned since last charged above it.
    std::array<bool, Thresholds.size()> m_warned{};
};
