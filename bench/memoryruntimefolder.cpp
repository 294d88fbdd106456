#include "memoryruntimefolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString folderTemplate() {
    const QString memory = QStringLiteral("/dev/shm");
    const QString parent =
        QFileInfo(memory).isDir() && QFileInfo(memory).isWritable() ? memory : QDir::tempPath();
    return parent + QStringLiteral("/krv512qx-bench-XXXXXX");
}

} // namespace

// QTemporaryDir makes the folder for its owner alone, which Qt requires of a runtime folder.
MemoryRuntimeFolder::MemoryRuntimeFolder() : m_folder(folderTemplate()) {
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        m_before = qgetenv("XDG_RUNTIME_DIR");
    if (m_folder.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_folder.path()));
}

MemoryRuntimeFolder::~MemoryRuntimeFolder() {
    if (m_before)
        qputenv("XDG_RUNTIME_DIR", *m_before);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}
