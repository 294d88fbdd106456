#pragma once

#include "hid/hidtypes.h"
#include "hid/monotonicclock.h"

#include <QByteArray>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// The I/O thread of one open hidraw node: it polls the node for reports and an eventfd for queued work,
// so reads and writes never wait for each other. Reports are stamped when read and writes when they
// begin. Every callback runs on this thread; the owner hands results over to its own thread.
class HidrawIo {
public:
    struct Callbacks {
        std::function<void(const QByteArray& raw, qint64 stampMs)> report;
        std::function<void(quint64 job, const HidWriteResult& result)> written;
        std::function<void(quint64 job, const std::optional<QByteArray>& data)> featureRead;
        // The node went away (or failed for good); no callback follows.
        std::function<void(const QString& error)> gone;
    };

    // Takes the open file descriptor over; it is closed when the thread ends.
    HidrawIo(int fd, const MonotonicClock& clock, Callbacks callbacks);
    ~HidrawIo();

    HidrawIo(const HidrawIo&) = delete;
    HidrawIo& operator=(const HidrawIo&) = delete;

    // Each returns the job number its result callback will carry.
    quint64 write(QByteArray bytesWithReportId);
    quint64 sendFeature(QByteArray bytesWithReportId);
    quint64 readFeature(quint8 reportId, int length);

private:
    enum class Kind { Write, SendFeature, ReadFeature };
    struct Job {
        quint64 id = 0;
        Kind kind = Kind::Write;
        QByteArray bytes;
        int length = 0;
    };

    quint64 enqueue(Job job);
    void run();
    void perform(const Job& job);
    void fail(const Job& job);
    bool readReport();
    void wake();

    int m_fd;
    int m_wakeFd;
    const MonotonicClock& m_clock;
    Callbacks m_callbacks;
    std::mutex m_mutex;
    std::deque<Job> m_jobs;
    quint64 m_nextJob = 1;
    bool m_stopping = false;
    std::thread m_thread;
};
