#include "memoryruntimefolder.h"

#include <QFile>
#include <QFileInfo>

MemoryRuntimeFolder::MemoryRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || !QFileInfo(QStringLiteral("/dev/shm")).isDir())
        return;
    auto folder = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/krv512qx-bench-XXXXXX"));
    // Qt takes a runtime folder only when it is the user's alone.
    if (!folder->isValid() ||
        !QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
    m_folder = std::move(folder);
}

MemoryRuntimeFolder::~MemoryRuntimeFolder() {
    if (m_folder)
        qunsetenv("XDG_RUNTIME_DIR");
}
