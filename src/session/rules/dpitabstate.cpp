#include "session/rules/dpitabstate.h"

#include <algorithm>

int DpiTabState::shownCount() const {
    return std::clamp(count, 0, int(levels.size()));
}

int DpiTabState::lowest() const {
    return range.min > 0 ? range.min : DpiRange::fallback().min;
}

int DpiTabState::highest() const {
    return std::max(lowest(), range.max > 0 ? range.max : DpiRange::fallback().max);
}

int DpiTabState::selectedValue() const {
    if (selected < 0 || selected >= levels.size())
        return FallbackValue;
    return levels.at(selected).dpiValue;
}
