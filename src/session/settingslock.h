#pragma once

#include <QString>

#include <chrono>

// The lock of a settings folder across programs, held for one read-modify-write. The system holds it for
// the open file, so a holder that dies leaves no lock behind, and taking it writes nothing to the disk.
class SettingsLock {
public:
    // Waits up to `wait` for another program to let go, in short steps.
    SettingsLock(const QString& lockFilePath, std::chrono::milliseconds wait);
    ~SettingsLock();
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    // Whether another program held the lock through the whole wait. A lock file that cannot be made at all
    // (a read-only folder) is no reason to wait: nothing can be written there either, and reads go ahead.
    bool busy() const { return m_busy; }

private:
    int m_fd = -1;
    bool m_busy = false;
};
