#pragma once

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

// Runs work on the owner's thread once a delay has passed, measured to the microsecond on a thread of
// its own, the way a device's answer arrives from an I/O thread. Qt's own timers round to whole
// milliseconds and add their overhead, which would make a simulated 1 ms exchange cost noticeably more.
class LatencyLine {
public:
    // context: the object on whose thread the work runs; it must outlive this line.
    explicit LatencyLine(QObject* context);
    ~LatencyLine();

    LatencyLine(const LatencyLine&) = delete;
    LatencyLine& operator=(const LatencyLine&) = delete;

    void schedule(std::chrono::microseconds delay, std::function<void()> work);

private:
    void run();

    QObject* m_context;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> m_due;
    bool m_stopping = false;
    std::thread m_thread;
};
