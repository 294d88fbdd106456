#pragma once

#include "protocol/mouseconfig.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// What the toast about a change made on the mouse (its DPI button) tells: the level counted from 1, its DPI
// and the polling rate as text.
struct DpiChangeNotice {
    int valueLevel = 0;
    int dpi = 0;
    QString rate;
    friend bool operator==(const DpiChangeNotice&, const DpiChangeNotice&) = default;
};

// Turns the mouse's status notifications into notices, one per burst of presses: a call within the throttle
// time of the last one let through gives none.
class DpiChangeFilter {
public:
    static constexpr qint64 DefaultThrottleMs = 500;

    explicit DpiChangeFilter(qint64 throttleMs = DefaultThrottleMs);

    // nowMs from a clock that does not go back; should it go back all the same, the call is let through
    // rather than silencing notices until the clock has caught up.
    std::optional<DpiChangeNotice> take(qint64 nowMs, int level, int rateCode,
                                        const std::optional<MouseConfig>& record);

private:
    qint64 m_throttleMs;
    std::optional<qint64> m_lastLetThrough;
};
