/*
 * Turns each spring and its duration into a custom easing function; they are template arguments
 * because setCustomType() takes a plain function pointer without context.
 */
#include "ui/controls/springeasing.h"

namespace {

template <const DampedSpring& Spring, const std::chrono::milliseconds& Duration> qreal ease(qreal progress) {
    if (progress >= 1)
        return 1;
    // Progress 0.5 of 400 ms is 0.2 s.
    return Spring.position(progress * std::chrono::duration<double>(Duration).count());
}

} // namespace

QEasingCurve SpringEasing::entrance() {
    QEasingCurve curve;
    curve.setCustomType(ease<EntranceSpring, EntranceDuration>);
    return curve;
}

QEasingCurve SpringEasing::leave() {
    QEasingCurve curve;
    curve.setCustomType(ease<LeaveSpring, LeaveDuration>);
    return curve;
}
