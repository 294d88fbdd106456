#include "sim/latencyline.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif

LatencyLine::LatencyLine(QObject* context) : m_context(context), m_thread([this] { run(); }) {}

LatencyLine::~LatencyLine() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void LatencyLine::schedule(std::chrono::microseconds delay, std::function<void()> work) {
    {
        const std::lock_guard lock(m_mutex);
        m_due.emplace(std::chrono::steady_clock::now() + delay, std::move(work));
    }
    m_wake.notify_one();
}

void LatencyLine::run() {
#ifdef __linux__
    // The kernel lets a sleeping thread oversleep by 50 µs by default; a simulated device is to keep time.
    prctl(PR_SET_TIMERSLACK, 1UL);
#endif
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_due.empty()) {
            m_wake.wait(lock);
            continue;
        }
        const auto first = m_due.begin();
        if (std::chrono::steady_clock::now() < first->first) {
            m_wake.wait_until(lock, first->first);
            continue;
        }
        std::function<void()> work = std::move(first->second);
        m_due.erase(first);
        // Work posted to a context that has gone by then is dropped by Qt.
        QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
    }
}
