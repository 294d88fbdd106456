#pragma once

#include "hid/monotonicclock.h"

#include <atomic>

// A clock that stands still until a test moves it, so that stamps and the reply rule can be checked to
// the millisecond. Safe to read and move from any thread, like the clock it stands in for.
class ManualClock final : public MonotonicClock {
public:
    explicit ManualClock(qint64 startMs = 0);

    qint64 nowMs() const override;
    void set(qint64 ms);
    void advance(qint64 ms);

private:
    std::atomic<qint64> m_nowMs;
};
