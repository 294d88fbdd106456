#pragma once

#include "hid/monotonicclock.h"

#include <chrono>
#include <functional>
#include <memory>

// The clock and the timers of everything that waits for a moment: toasts, debounces, throttles. Tests put
// a scheduler in its place whose time moves only when they move it.
class Scheduler : public MonotonicClock {
public:
    // A call waiting for its time; destroying it cancels the call.
    class Call {
    public:
        virtual ~Call() = default;
    };

    // The callback runs once on the thread that asked, delay from now, unless the call has been destroyed
    // by then. The callback may destroy its own call.
    [[nodiscard]] virtual std::unique_ptr<Call> callAfter(std::chrono::milliseconds delay,
                                                          std::function<void()> callback) = 0;

    // The machine's steady clock, with Qt's timers.
    static Scheduler& system();
};
