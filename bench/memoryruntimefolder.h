#pragma once

#include <QTemporaryDir>

#include <memory>

// A desktop session's runtime folder (XDG_RUNTIME_DIR, /run/user/<uid>) is a memory file system, where the
// device lock's file costs nothing to sync. A benchmark started without one (a CI job, an SSH shell) would
// put that file in the cache folder on disk and measure a cost the program's users do not have: for as
// long as this object lives, such a run gets a folder of its own in /dev/shm instead.
class MemoryRuntimeFolder {
public:
    MemoryRuntimeFolder();
    ~MemoryRuntimeFolder();

    MemoryRuntimeFolder(const MemoryRuntimeFolder&) = delete;
    MemoryRuntimeFolder& operator=(const MemoryRuntimeFolder&) = delete;

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};
