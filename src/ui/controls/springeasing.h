#pragma once

#include "ui/controls/dampedspring.h"

#include <QEasingCurve>

#include <chrono>

// The two springs of the entrance animations as easing curves: progress through the animation's duration
// is time on the spring. Both springs have settled to within e^-6 of their end when their duration ends,
// where the curve ends exactly at 1.
class SpringEasing {
public:
    static constexpr DampedSpring EntranceSpring{400, 30, 1};
    static constexpr std::chrono::milliseconds EntranceDuration{400};
    static constexpr DampedSpring LeaveSpring{700, 40, 1};
    static constexpr std::chrono::milliseconds LeaveDuration{300};

    static QEasingCurve entrance();
    static QEasingCurve leave();
};
