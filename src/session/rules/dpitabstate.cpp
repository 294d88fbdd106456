#include "session/rules/dpitabstate.h"

#include <algorithm>

DpiRange DpiTabState::builtInRange() {
    return {
        200, 12000, 6, 2, {200, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000, 12000}};
}

int DpiTabState::shownCount() const {
    return std::clamp(count, 0, int(levels.size()));
}

int DpiTabState::lowest() const {
    return range.min > 0 ? range.min : builtInRange().min;
}

int DpiTabState::highest() const {
    return std::max(lowest(), range.max > 0 ? range.max : builtInRange().max);
}

int DpiTabState::selectedValue() const {
    if (selected < 0 || selected >= levels.size())
        return FallbackValue;
    return levels.at(selected).dpiValue;
}
