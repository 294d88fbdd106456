#pragma once

#include <optional>

// Where a key moves a slider whose changes cost a write: the arrows by a step (Right and Up towards the
// end), Page Up and Page Down by a page, Home and End to the ends. A value between two steps goes to the
// nearer one in the key's direction, so that the keyboard reaches the round values.
struct SliderSteps {
    int step = 1;
    int page = 10;
    int minimum = 0;
    int maximum = 100;

    // The value after the key (a Qt::Key); nothing for a key that does not move a slider.
    std::optional<int> moved(int value, int key) const;
};
