#pragma once

#include <QtGlobal>

// The millisecond clock that stamps input reports and writes. Reports are stamped on the I/O threads and
// compared on the GUI thread, so implementations are safe to read from any thread.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual qint64 nowMs() const = 0;

    // The steady clock of the machine.
    static const MonotonicClock& system();
};
