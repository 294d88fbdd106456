#include "session/devicelock.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDeviceLock, "krv.session.devicelock")

namespace {

constexpr std::chrono::milliseconds PollInterval{10};

} // namespace

QString DeviceLock::pathFor(const QString& sharedIdentity, const QString& folder) {
    // The identity is a platform path or name that may hold any character; its digest is a safe file name.
    const QByteArray digest =
        QCryptographicHash::hash(sharedIdentity.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return folder + QStringLiteral("/krv512qx-device-") + QString::fromLatin1(digest) +
           QStringLiteral(".lock");
}

QCoro::Task<std::optional<DeviceLock>> DeviceLock::acquire(QString path, std::chrono::milliseconds wait) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto file = std::make_unique<QLockFile>(path);
    // Only a dead holder makes the lock stale: a live one may be waiting out a slow mouse.
    file->setStaleLockTime(0);
    const QDeadlineTimer deadline(wait);
    while (!file->tryLock(0)) {
        if (file->error() != QLockFile::LockFailedError) {
            qCWarning(lcDeviceLock) << "cannot make the lock file" << path << file->error()
                                    << "- changing the mouse without it";
            co_return DeviceLock(nullptr);
        }
        if (deadline.hasExpired()) {
            qCWarning(lcDeviceLock) << "another program kept" << path << "locked for" << wait.count() << "ms";
            co_return std::nullopt;
        }
        co_await QCoro::sleepFor(PollInterval);
    }
    co_return DeviceLock(std::move(file));
}

DeviceLock::DeviceLock(std::unique_ptr<QLockFile> file) : m_file(std::move(file)) {}

DeviceLock::DeviceLock(DeviceLock&&) noexcept = default;
DeviceLock& DeviceLock::operator=(DeviceLock&&) noexcept = default;
DeviceLock::~DeviceLock() = default;

bool DeviceLock::isHeld() const {
    return m_file && m_file->isLocked();
}
