/*
 * Takes an exclusive flock on the lock file, creating it when missing, by trying without blocking
 * and sleeping between tries until the wait runs out; the open descriptor then keeps the lock
 * until the object goes.
 */
#include "session/settingslock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr unsigned long PollMs = 1;

} // namespace

SettingsLock::SettingsLock(const QString& lockFilePath, std::chrono::milliseconds wait) {
    m_fd = ::open(QFile::encodeName(lockFilePath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return;
    const QDeadlineTimer deadline(wait);
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return;
        // Checked after a failed try, so a wait of zero still tries once.
        if (deadline.hasExpired()) {
            m_busy = true;
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        QThread::msleep(PollMs);
    }
}

SettingsLock::~SettingsLock() {
    // Closing the file lets go of the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}
