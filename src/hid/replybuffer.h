#pragma once

#include "hid/completion.h"
#include "hid/hidtypes.h"
#include "hid/monotonicclock.h"

#include <QByteArray>
#include <QObject>

#include <chrono>
#include <deque>
#include <memory>
#include <vector>

// The input reports of one address and the reads waiting for them. A request's reply is the first
// report that echoes the request's command in its first byte, stamped in the millisecond its write began
// or later and no later than that plus the bound. The mouse also reports of its own accord (a DPI button,
// its battery) and a slow mouse answers after the bound: such reports answer no request, even when they
// arrive just before or while it waits. The rule goes by the stamps the reports got on arrival, so the
// order in which a busy GUI thread dispatches a report and the bound's timer does not change the outcome.
class ReplyBuffer : public QObject {
    Q_OBJECT

public:
    static constexpr int DefaultCapacity = 256;

    explicit ReplyBuffer(const MonotonicClock& clock, int capacity = DefaultCapacity,
                         QObject* parent = nullptr);

    // The buffering subscriber: hands the report to the waiting read when it answers it, drops it when a
    // read waits that it does not answer, or keeps it for a read about to begin. Past the capacity the
    // oldest report is dropped.
    void onInputReport(const HidInputReport& report);

    // Starts the read for a request of this command whose write began at sinceMs: buffered reports up to
    // its reply are dropped, and reads left waiting by earlier requests are dropped too (such a reader
    // still ends empty when its bound passes, and swallows its late reply if that arrives before the next
    // read). Completes with the reply's data, or with an empty array once the bound has passed.
    Completion<QByteArray> read(qint64 sinceMs, quint8 command, std::chrono::milliseconds bound);

    // The device has gone: every read still waiting ends empty now, without waiting for its bound.
    void endWaitingReads();

    qsizetype bufferedCount() const { return static_cast<qsizetype>(m_reports.size()); }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Reader {
        qint64 sinceMs = 0;
        qint64 deadlineMs = 0;
        quint8 command = 0;
        Completion<QByteArray> done;
        int boundTimer = 0;

        bool isAnsweredBy(const HidInputReport& report) const;
    };

    // A reader that ends before its bound stops its timer: otherwise every exchange would leave one
    // behind, to fire for nothing once the bound has passed.
    void stopBound(const std::shared_ptr<Reader>& reader);

    const MonotonicClock& m_clock;
    int m_capacity;
    std::deque<HidInputReport> m_reports;
    std::deque<std::shared_ptr<Reader>> m_readers;
    // The readers whose bound is still running, also those a later read dropped.
    std::vector<std::shared_ptr<Reader>> m_bounded;
};
