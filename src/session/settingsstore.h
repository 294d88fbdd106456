#pragma once

#include "session/settingsnotice.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QFileSystemWatcher;
class QTimer;
class SettingsFile;

// The user's persistent key-value store: text keys to text values, kept in the files of one folder
// (SettingsLayout says which key lives where). Every write is a read-modify-write of the key's file under
// the folder's lock and an atomic replace, so that several programs of the project (the configurator, the
// command line) can share the folder without losing each other's updates; each file is parsed again only
// when another program has changed it. The single file older versions kept beside the folder is moved into
// it once. A file that cannot be read is moved aside, never deleted (see SettingsFile); what the user must
// hear of all this is told as notices.
class SettingsStore : public QObject {
    Q_OBJECT

public:
    using Updater = std::function<std::optional<QString>(const std::optional<QString>& current)>;

    // How long a change waits for another program to let go of the lock. A program with a screen waits
    // briefly and then keeps the change in memory, writing it as soon as the lock is free, so that its event
    // loop never stalls behind another program; a command waits as long as it takes.
    static constexpr std::chrono::milliseconds InteractiveLockWait{50};
    static constexpr std::chrono::milliseconds PatientLockWait{10000};

    // location: the settings folder, or the path of the single file older versions kept (a path ending in
    // ".json"), whose folder is that path without the suffix.
    explicit SettingsStore(const QString& location, std::chrono::milliseconds lockWait = PatientLockWait,
                           QObject* parent = nullptr);
    ~SettingsStore() override;

    // The settings folder in the application-data folder of the running program's identity.
    static QString defaultLocation();

    QString folder() const { return m_folder; }
    // The file that holds the key.
    QString filePathOf(const QString& key) const;

    std::optional<QString> get(const QString& key) const;
    void set(const QString& key, const QString& value);
    void remove(const QString& key);

    // Applies fn to the value as it is stored at this moment (another program may have changed it since
    // this store last looked) and stores the result; nullopt removes the key. Returns the stored result.
    // fn runs while the folder is locked, so it must not write to a store of the same folder.
    std::optional<QString> update(const QString& key, const Updater& fn);

    // Keeps a stored text that cannot be read (for the reason given) under a key of its own beside the
    // original ("key.unreadable-N"), so that replacing the original loses nothing, and tells it as a notice;
    // a text kept already is not kept twice. Returns that key.
    QString keepAside(const QString& key, const QString& text, const QString& problem);

    // Where the last unreadable file was moved; empty when none was.
    QString setAsidePath() const { return m_setAsidePath; }

    // Everything told since the store was made, oldest first.
    const QList<SettingsNotice>& notices() const { return m_notices; }

    struct Unsaved {
        QString file;
        QString reason;
    };
    // Why changes this store holds have not reached their file; nothing when all of them have.
    std::optional<Unsaved> unsaved() const;

signals:
    // Another program changed these keys; get() already returns the new values.
    void changedExternally(const QStringList& keys);
    // This store changed the key. Delivered from the event loop, so that the program's other readers of the
    // key (the tray's session beside a screen's) catch up with a change they did not make.
    void changedHere(const QString& key);
    // Delivered from the event loop, never while the folder is locked.
    void noticed(const SettingsNotice& notice);

private:
    QString lockPath() const;
    SettingsFile& fileOf(const QString& key);
    SettingsFile* knownFileOf(const QString& key) const;
    SettingsFile& fileNamed(const QString& name);
    // Adds the files another program made since this store last looked; answers their keys.
    QStringList discoverFiles();
    void moveFormerFileIn();
    void reloadFromDisk();
    void writeWaiting();
    void watchFiles();
    void tell(const SettingsNotice& notice);

    QString m_folder;
    std::chrono::milliseconds m_lockWait;
    std::map<QString, std::unique_ptr<SettingsFile>> m_files; // by file name
    QString m_setAsidePath;
    QList<SettingsNotice> m_notices;
    QFileSystemWatcher* m_watcher;
    QTimer* m_retry;       // writes changes kept while the lock was busy, and reloads that met it busy
    int m_busyRetries = 0; // how long the changes kept have waited, in retries
};
