#include "sim/manualclock.h"

ManualClock::ManualClock(qint64 startMs) : m_nowMs(startMs) {}

qint64 ManualClock::nowMs() const {
    return m_nowMs.load();
}

void ManualClock::set(qint64 ms) {
    m_nowMs.store(ms);
}

void ManualClock::advance(qint64 ms) {
    m_nowMs.fetch_add(ms);
}
