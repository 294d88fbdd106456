#include "hid/scheduler.h"

#include <QTimer>

namespace {

class TimerCall final : public Scheduler::Call {
public:
    TimerCall(std::chrono::milliseconds delay, std::function<void()> callback) : m_timer(new QTimer) {
        m_timer->setSingleShot(true);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, std::move(callback));
        m_timer->start(delay);
    }

    // The call may be destroyed from its own callback, while the timer is still signalling.
    ~TimerCall() override {
        m_timer->stop();
        m_timer->disconnect();
        m_timer->deleteLater();
    }

private:
    QTimer* m_timer;
};

class SystemScheduler final : public Scheduler {
public:
    qint64 nowMs() const override { return MonotonicClock::system().nowMs(); }

    std::unique_ptr<Call> callAfter(std::chrono::milliseconds delay,
                                    std::function<void()> callback) override {
        return std::make_unique<TimerCall>(delay, std::move(callback));
    }
};

} // namespace

Scheduler& Scheduler::system() {
    static SystemScheduler scheduler;
    return scheduler;
}
