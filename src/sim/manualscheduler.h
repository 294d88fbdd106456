#pragma once

#include "hid/scheduler.h"

#include <QList>

#include <atomic>

// A scheduler whose time stands still until a test moves it; the calls that fall due run then, in the order
// of their times, each at its own time.
class ManualScheduler final : public Scheduler {
public:
    explicit ManualScheduler(qint64 startMs = 0);
    ~ManualScheduler() override;

    qint64 nowMs() const override;
    std::unique_ptr<Call> callAfter(std::chrono::milliseconds delay, std::function<void()> callback) override;

    void advance(std::chrono::milliseconds by);
    // The calls still waiting.
    int waiting() const { return int(m_waiting.size()); }

private:
    class ManualCall;
    struct Waiting {
        int id = 0;
        qint64 dueMs = 0;
        std::function<void()> callback;
    };

    void cancel(int id);

    std::atomic<qint64> m_nowMs;
    QList<Waiting> m_waiting;
    int m_nextId = 1;
};
