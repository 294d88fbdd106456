#pragma once

#include <QByteArray>
#include <QTemporaryDir>

#include <optional>

// The run's own runtime folder (XDG_RUNTIME_DIR), for as long as this object lives: no lock or
// single-instance guard of a program running beside it meets the run's. It is made in /dev/shm where
// there is one, since a desktop session's runtime folder (/run/user/<uid>) is a memory file system, where
// the device lock's file costs nothing to sync; in the temporary folder on disk it would measure a cost the
// program's users do not have.
class MemoryRuntimeFolder {
public:
    MemoryRuntimeFolder();
    ~MemoryRuntimeFolder();

    MemoryRuntimeFolder(const MemoryRuntimeFolder&) = delete;
    MemoryRuntimeFolder& operator=(const MemoryRuntimeFolder&) = delete;

private:
    QTemporaryDir m_folder;
    std::optional<QByteArray> m_before;
};
