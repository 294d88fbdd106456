#include "hid/linux/hidrawio.h"

#include "hid/hiddevice.h"

#include <cerrno>
#include <cstring>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Larger than any report a full-speed or high-speed HID device sends.
constexpr int MaxReportSize = 4096;

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

HidrawIo::HidrawIo(int fd, const MonotonicClock& clock, Callbacks callbacks)
    : m_fd(fd), m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_clock(clock),
      m_callbacks(std::move(callbacks)) {
    m_thread = std::thread([this] { run(); });
}

HidrawIo::~HidrawIo() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    wake();
    m_thread.join();
    ::close(m_wakeFd);
    ::close(m_fd);
}

quint64 HidrawIo::write(QByteArray bytesWithReportId) {
    return enqueue({0, Kind::Write, std::move(bytesWithReportId), 0});
}

quint64 HidrawIo::sendFeature(QByteArray bytesWithReportId) {
    return enqueue({0, Kind::SendFeature, std::move(bytesWithReportId), 0});
}

quint64 HidrawIo::readFeature(quint8 reportId, int length) {
    return enqueue({0, Kind::ReadFeature, QByteArray(1, char(reportId)), length});
}

quint64 HidrawIo::enqueue(Job job) {
    quint64 id = 0;
    {
        const std::lock_guard lock(m_mutex);
        id = job.id = m_nextJob++;
        m_jobs.push_back(std::move(job));
    }
    wake();
    return id;
}

void HidrawIo::wake() {
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
}

void HidrawIo::run() {
    bool nodeOpen = true;
    for (;;) {
        pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {m_fd, POLLIN, 0}};
        // Once the node has gone only the queued work is watched, which then fails at once.
        if (::poll(fds, nodeOpen ? 2 : 1, -1) < 0 && errno != EINTR)
            return;
        if (fds[0].revents & POLLIN) {
            quint64 count = 0;
            [[maybe_unused]] const ssize_t drained = ::read(m_wakeFd, &count, sizeof count);
        }
        std::deque<Job> jobs;
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            jobs.swap(m_jobs);
        }
        for (const Job& job : jobs) {
            if (nodeOpen)
                perform(job);
            else
                fail(job);
        }
        if (nodeOpen && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
            nodeOpen = readReport();
    }
}

void HidrawIo::fail(const Job& job) {
    if (job.kind == Kind::ReadFeature)
        m_callbacks.featureRead(job.id, std::nullopt);
    else
        m_callbacks.written(job.id, HidWriteResult{HidDevice::GoneError, m_clock.nowMs()});
}

void HidrawIo::perform(const Job& job) {
    const qint64 started = m_clock.nowMs();
    switch (job.kind) {
    case Kind::Write: {
        const ssize_t sent = ::write(m_fd, job.bytes.constData(), size_t(job.bytes.size()));
        const QString error = sent < 0                            ? errorText(errno)
                              : sent != ssize_t(job.bytes.size()) ? QStringLiteral("the report was cut short")
                                                                  : QString();
        m_callbacks.written(job.id, HidWriteResult{error, started});
        return;
    }
    case Kind::SendFeature: {
        QByteArray bytes = job.bytes;
        const int result = ::ioctl(m_fd, HIDIOCSFEATURE(bytes.size()), bytes.data());
        m_callbacks.written(job.id, HidWriteResult{result < 0 ? errorText(errno) : QString(), started});
        return;
    }
    case Kind::ReadFeature: {
        QByteArray buffer(job.length + 1, '\0');
        buffer[0] = job.bytes.at(0);
        const int result = ::ioctl(m_fd, HIDIOCGFEATURE(buffer.size()), buffer.data());
        m_callbacks.featureRead(job.id, result < 0 ? std::nullopt : std::optional(buffer.left(result)));
        return;
    }
    }
}

bool HidrawIo::readReport() {
    QByteArray buffer(MaxReportSize, '\0');
    const ssize_t got = ::read(m_fd, buffer.data(), size_t(buffer.size()));
    if (got > 0) {
        buffer.truncate(got);
        m_callbacks.report(buffer, m_clock.nowMs());
        return true;
    }
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return true;
    m_callbacks.gone(got == 0 ? HidDevice::GoneError : errorText(errno));
    return false;
}
