#include "session/devicelock.h"

#include "session/lockfiles.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QLoggingCategory>

#include <algorithm>
#include <deque>

Q_LOGGING_CATEGORY(lcDeviceLock, "krv.session.devicelock")

struct DeviceLock::Turn {
    QString path;
};

namespace {

constexpr std::chrono::milliseconds PollInterval{10};

using Line = std::deque<std::shared_ptr<DeviceLock::Turn>>;

// This process's askers per lock file, in the order they asked; the first one holds or tries the file.
QHash<QString, Line>& lines() {
    static QHash<QString, Line> waiting;
    return waiting;
}

bool isFirst(const std::shared_ptr<DeviceLock::Turn>& turn) {
    const Line& line = lines()[turn->path];
    return !line.empty() && line.front() == turn;
}

void leave(const std::shared_ptr<DeviceLock::Turn>& turn) {
    const auto found = lines().find(turn->path);
    if (found == lines().end())
        return;
    Line& line = *found;
    line.erase(std::remove(line.begin(), line.end(), turn), line.end());
    if (line.empty())
        lines().erase(found);
}

} // namespace

QString DeviceLock::pathFor(const QString& sharedIdentity, const QString& folder) {
    // The identity is a platform path or name that may hold any character; its digest is a safe file name.
    const QByteArray digest =
        QCryptographicHash::hash(sharedIdentity.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return folder + QStringLiteral("/krv512qx-device-") + QString::fromLatin1(digest) +
           QStringLiteral(".lock");
}

QCoro::Task<std::optional<DeviceLock>> DeviceLock::acquire(QString path, std::chrono::milliseconds wait) {
    const QDeadlineTimer deadline(wait);
    auto turn = std::make_shared<Turn>(Turn{path});
    lines()[path].push_back(turn);
    while (!isFirst(turn)) {
        if (deadline.hasExpired()) {
            qCWarning(lcDeviceLock) << "this program's earlier changes kept" << path << "for" << wait.count()
                                    << "ms";
            leave(turn);
            co_return std::nullopt;
        }
        co_await QCoro::sleepFor(PollInterval);
    }

    QDir().mkpath(QFileInfo(path).absolutePath());
    auto file = std::make_unique<QLockFile>(path);
    // Only a dead holder makes the lock stale: a live one may be waiting out a slow mouse.
    file->setStaleLockTime(0);
    while (!LockFiles::tryLock(*file)) {
        if (file->error() != QLockFile::LockFailedError) {
            qCWarning(lcDeviceLock) << "cannot make the lock file" << path << file->error()
                                    << "- changing the mouse without it";
            co_return DeviceLock(turn, nullptr);
        }
        if (deadline.hasExpired()) {
            qCWarning(lcDeviceLock) << "another program kept" << path << "locked for" << wait.count() << "ms";
            leave(turn);
            co_return std::nullopt;
        }
        co_await QCoro::sleepFor(PollInterval);
    }
    co_return DeviceLock(turn, std::move(file));
}

std::optional<qint64> DeviceLock::holder(const QString& path) {
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QLockFile file(path);
    file.setStaleLockTime(0);
    // Trying is how a live holder is told from a dead one; a free lock is let go again at once.
    if (LockFiles::tryLock(file)) {
        file.unlock();
        return std::nullopt;
    }
    qint64 pid = 0;
    if (file.error() != QLockFile::LockFailedError || !file.getLockInfo(&pid, nullptr, nullptr))
        return std::nullopt;
    return pid;
}

DeviceLock::DeviceLock(std::shared_ptr<Turn> turn, std::unique_ptr<QLockFile> file)
    : m_turn(std::move(turn)), m_file(std::move(file)) {}

DeviceLock::DeviceLock(DeviceLock&&) noexcept = default;

DeviceLock& DeviceLock::operator=(DeviceLock&& other) noexcept {
    if (this != &other) {
        release();
        m_turn = std::move(other.m_turn);
        m_file = std::move(other.m_file);
    }
    return *this;
}

DeviceLock::~DeviceLock() {
    release();
}

void DeviceLock::release() {
    // The file is let go before the next asker of this process may try it.
    m_file.reset();
    if (m_turn)
        leave(m_turn);
    m_turn.reset();
}

bool DeviceLock::isHeld() const {
    return m_file && m_file->isLocked();
}
