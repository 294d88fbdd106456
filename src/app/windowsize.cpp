/*
 * Fits the main window's opening size between the screen's room and a least size.
 */
#include "app/windowsize.h"

QSize WindowSize::initial(QSize available) {
    if (available.isEmpty())
        return Designed;
    // The floor is applied last, so it wins: 900 × 600 available gives 1024 × 640.
    return Designed.boundedTo(available).expandedTo(Least);
}
