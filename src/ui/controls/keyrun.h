#pragma once

#include "hid/scheduler.h"

#include <chrono>
#include <functional>
#include <memory>

// How long a run of keys must rest before it is written, on which clock.
struct KeyRunTiming {
    static constexpr std::chrono::milliseconds DefaultRest{500};

    std::chrono::milliseconds rest = DefaultRest;
    Scheduler* scheduler = &Scheduler::system();
};

// A run of key presses on a control whose changes cost a write, written once: every press puts the write
// off until the keys have rested for a while, as a drag is written once, on release. Leaving the control
// writes at once what is still waiting.
class KeyRun {
public:
    explicit KeyRun(KeyRunTiming timing = {});

    // A key moved the control; write is what to do once the keys rest (it replaces any earlier one).
    void press(std::function<void()> write);
    // The write that waits, now.
    void finish();
    // The write that waits is not wanted any more: something else has written the control's value.
    void cancel();

private:
    KeyRunTiming m_timing;
    std::function<void()> m_write;
    std::unique_ptr<Scheduler::Call> m_due;
};
