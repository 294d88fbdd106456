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
//
// Within one process the lock is granted in the order it was asked for, so that edits made one after
// another (a burst of clicks) reach the mouse in that order and the last one stays.
class DeviceLock {
public:
    // Long enough for another program's macro upload to a mouse that answers slowly.
    static constexpr std::chrono::milliseconds DefaultWait{15000};

    // The lock file for the interface that every program on the computer knows by this identity.
    static QString pathFor(const QString& sharedIdentity, const QString& folder);

    // Waits, without holding up the event loop, until the lock is held. Nothing when another holder kept it
    // for the whole wait. A lock file that cannot be made at all (the folder is missing and cannot be made,
    // or is read-only) gives a lock that holds only this process's turn: the change goes ahead
    // uncoordinated with other programs rather than not at all.
    static QCoro::Task<std::optional<DeviceLock>> acquire(QString path,
                                                          std::chrono::milliseconds wait = DefaultWait);

    // The process holding this lock file now, as its file names it; nothing when the lock is free or its
    // holder has died.
    static std::optional<qint64> holder(const QString& path);

    DeviceLock(DeviceLock&&) noexcept;
    DeviceLock& operator=(DeviceLock&& other) noexcept;
    ~DeviceLock();

    bool isHeld() const;

    // One asker's place in this process's line for a lock file.
    struct Turn;

private:
    void release();

    DeviceLock(std::shared_ptr<Turn> turn, std::unique_ptr<QLockFile> file);

    std::shared_ptr<Turn> m_turn;
    std::unique_ptr<QLockFile> m_file;
};
