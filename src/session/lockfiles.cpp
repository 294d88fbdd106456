#include "session/lockfiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>

namespace LockFiles {

namespace {

// A live holder writes its name microseconds after making the file.
constexpr qint64 NamelessLockMs = 1000;

bool namesNobody(const QLockFile& file) {
    qint64 pid = 0;
    QString host;
    QString application;
    if (file.getLockInfo(&pid, &host, &application))
        return false;
    const QDateTime modified = QFileInfo(file.fileName()).lastModified();
    return modified.isValid() && modified.msecsTo(QDateTime::currentDateTime()) > NamelessLockMs;
}

} // namespace

bool tryLock(QLockFile& file) {
    if (file.tryLock(0))
        return true;
    if (file.error() != QLockFile::LockFailedError || !namesNobody(file))
        return false;
    return file.removeStaleLockFile() && file.tryLock(0);
}

} // namespace LockFiles
