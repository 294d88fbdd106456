#include "session/runtimefolder.h"

#include <QDir>
#include <QStandardPaths>

namespace RuntimeFolder {

// Without a usable XDG_RUNTIME_DIR Qt answers a folder in the shared /tmp, which another user may have
// created first, and then nothing at all (the files would land in "/"); it also warns on the command line's
// error output. The user's cache folder belongs to the user alone.
QString path() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return cache;
#endif
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const bool shared = runtime.isEmpty() || (runtime != qEnvironmentVariable("XDG_RUNTIME_DIR") &&
                                              runtime.startsWith(QDir::tempPath() + QLatin1Char('/')));
    return shared ? cache : runtime;
}

} // namespace RuntimeFolder
