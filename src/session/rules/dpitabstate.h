#pragma once

#include "protocol/modeldescription.h"

#include <QList>

// What the DPI tab shows: the levels, the slider's range, the level in use, how many levels are shown, and
// the slider's and the selected value box's values. The defaults are the tab's before the session's values
// arrive.
struct DpiTabState {
    static constexpr int FallbackValue = 800;

    QList<DpiLevel> levels;
    DpiRange range = DpiRange::fallback();
    int selected = 2;
    int count = 6;
    int sliderValue = 2400;
    int editValue = 2400;

    // The levels a user sees and the mouse cycles through: the first count of the list.
    int shownCount() const;
    // The slider's limits; a bound the range lacks is the fallback range's.
    int lowest() const;
    int highest() const;
    int selectedValue() const;

    friend bool operator==(const DpiTabState&, const DpiTabState&) = default;
};
