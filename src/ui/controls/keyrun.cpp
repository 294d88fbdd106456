#include "ui/controls/keyrun.h"

KeyRun::KeyRun(KeyRunTiming timing) : m_timing(timing) {}

void KeyRun::press(std::function<void()> write) {
    m_write = std::move(write);
    m_due = m_timing.scheduler->callAfter(m_timing.rest, [this] { finish(); });
}

void KeyRun::finish() {
    if (!m_due)
        return;
    // The write may start another run; this one is over before it begins.
    const std::unique_ptr<Scheduler::Call> due = std::move(m_due);
    const std::function<void()> write = std::move(m_write);
    m_write = nullptr;
    write();
}

void KeyRun::cancel() {
    m_due.reset();
    m_write = nullptr;
}
