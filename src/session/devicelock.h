#pragma once

#include <QCoro/QCoroFwd>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QLockFile;

// One device's lock file in the user's runtime folder, held while a session reads a block of the mouse's
// memory, changes it and writes it back, or writes a block that must not interleave with another's (the
// macro memory's pieces). The window, the tray and every command-line program take it, so no change to one
// mouse is lost between them. The file names its holder's process: a holder that died, even killed
// outright, leaves nothing that blocks the next program.
class DeviceLock {
public:
    // Long enough for another program's macro upload to a mouse that answers slowly.
    static constexpr std::chrono::milliseconds DefaultWait{15000};

    // The lock file for the interface that every program on the computer knows by this identity.
    static QString pathFor(const QString& sharedIdentity, const QString& folder);

    // Waits, without holding up the event loop, until the lock is held. Nothing when another holder kept it
    // for the whole wait. A lock file that cannot be made at all (the folder is missing and cannot be made,
    // or is read-only) gives a lock that holds nothing: the change goes ahead uncoordinated rather than not
    // at all.
    static QCoro::Task<std::optional<DeviceLock>> acquire(QString path,
                                                          std::chrono::milliseconds wait = DefaultWait);

    DeviceLock(DeviceLock&&) noexcept;
    DeviceLock& operator=(DeviceLock&&) noexcept;
    ~DeviceLock();

    bool isHeld() const;

private:
    explicit DeviceLock(std::unique_ptr<QLockFile> file);

    std::unique_ptr<QLockFile> m_file;
};
