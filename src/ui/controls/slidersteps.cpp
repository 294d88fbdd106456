/*
 * Turns a key into a slider's next value: moved picks a target by key, and nextMultiple finds the
 * multiple to land on, counted from 0 rather than from minimum.
 */
#include "ui/controls/slidersteps.h"

#include <Qt>

#include <algorithm>

namespace {

// The next multiple of `by` beyond value in the direction's sense (+1 or -1).
int nextMultiple(int value, int by, int direction) {
    if (by <= 0)
        return value;
    // Rounds down below zero too, where division alone would round towards zero: -37 by 10 gives
    // -40, so up leads to -30.
    const int below = value >= 0 ? value / by * by : -((-value + by - 1) / by) * by;
    if (direction > 0)
        return below + by;
    return below == value ? value - by : below;
}

} // namespace

std::optional<int> SliderSteps::moved(int value, int key) const {
    int target = value;
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        target = nextMultiple(value, step, +1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        target = nextMultiple(value, step, -1);
        break;
    case Qt::Key_PageUp:
        target = nextMultiple(value, page, +1);
        break;
    case Qt::Key_PageDown:
        target = nextMultiple(value, page, -1);
        break;
    case Qt::Key_Home:
        target = minimum;
        break;
    case Qt::Key_End:
        target = maximum;
        break;
    default:
        return std::nullopt;
    }
    // An inverted range yields minimum, since std::clamp needs its bounds in order.
    return std::clamp(target, minimum, std::max(minimum, maximum));
}
