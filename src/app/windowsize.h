#pragma once

#include <QSize>

// The main window's sizes: it opens at its designed size, or within the screen's available area where that
// is smaller (a 1080p laptop at 150 % offers 1280 × 720), and never gets smaller than the least size every
// screen is laid out for.
struct WindowSize {
    static constexpr QSize Designed{1550, 810};
    static constexpr QSize Least{1024, 640};

    // The first size on a screen with this much room; an unknown room (empty) gives the designed size.
    static QSize initial(QSize available);
};
