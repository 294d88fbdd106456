#include "sim/manualscheduler.h"

#include <algorithm>

class ManualScheduler::ManualCall final : public Scheduler::Call {
public:
    ManualCall(ManualScheduler& scheduler, int id) : m_scheduler(scheduler), m_id(id) {}
    ~ManualCall() override { m_scheduler.cancel(m_id); }

private:
    ManualScheduler& m_scheduler;
    int m_id;
};

ManualScheduler::ManualScheduler(qint64 startMs) : m_nowMs(startMs) {}

ManualScheduler::~ManualScheduler() = default;

qint64 ManualScheduler::nowMs() const {
    return m_nowMs.load();
}

std::unique_ptr<Scheduler::Call> ManualScheduler::callAfter(std::chrono::milliseconds delay,
                                                            std::function<void()> callback) {
    const int id = m_nextId++;
    m_waiting.append({id, nowMs() + delay.count(), std::move(callback)});
    return std::make_unique<ManualCall>(*this, id);
}

void ManualScheduler::advance(std::chrono::milliseconds by) {
    const qint64 target = nowMs() + by.count();
    for (;;) {
        // Calls made by a callback that fall due before the target run too.
        const auto next =
            std::min_element(m_waiting.begin(), m_waiting.end(),
                             [](const Waiting& a, const Waiting& b) { return a.dueMs < b.dueMs; });
        if (next == m_waiting.end() || next->dueMs > target)
            break;
        const Waiting due = *next;
        m_waiting.erase(next);
        m_nowMs.store(std::max(nowMs(), due.dueMs));
        due.callback();
    }
    m_nowMs.store(target);
}

void ManualScheduler::cancel(int id) {
    m_waiting.removeIf([id](const Waiting& waiting) { return waiting.id == id; });
}
