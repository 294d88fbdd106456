#pragma once

#include "session/settingsnotice.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QFileSystemWatcher;

// The user's persistent key-value store: text keys to text values in one JSON object file.
// Every write is a read-modify-write of the file under a lock file and an atomic replace, so that
// several programs of the project (the configurator, the command line) can share the file without
// losing each other's updates. A file that cannot be read as such an object is moved aside, never
// deleted, and the store goes on with what could be kept: the file's text members and, when the file
// turns unreadable while the store runs, the values it last read. A change that cannot be written is kept
// in memory and written with the next change that can be; what the user must hear of all this is told as
// notices.
class SettingsStore : public QObject {
    Q_OBJECT

public:
    using Updater = std::function<std::optional<QString>(const std::optional<QString>& current)>;

    explicit SettingsStore(QString filePath, QObject* parent = nullptr);
    ~SettingsStore() override;

    // The settings file in the application-data folder of the running program's identity.
    static QString defaultFilePath();

    QString filePath() const { return m_filePath; }

    std::optional<QString> get(const QString& key) const;
    void set(const QString& key, const QString& value);
    void remove(const QString& key);

    // Applies fn to the value as it is stored at this moment (another program may have changed it since
    // this store last looked) and stores the result; nullopt removes the key. Returns the stored result.
    // fn runs while the file is locked, so it must not write to a store of the same file.
    std::optional<QString> update(const QString& key, const Updater& fn);

    // Keeps a stored text that cannot be read (for the reason given) under a key of its own beside the
    // original ("key.unreadable-N"), so that replacing the original loses nothing, and tells it as a notice;
    // a text kept already is not kept twice. Returns that key.
    QString keepAside(const QString& key, const QString& text, const QString& problem);

    // Where the last unreadable file was moved; empty when none was.
    QString setAsidePath() const { return m_setAsidePath; }

    // Everything told since the store was made, oldest first.
    const QList<SettingsNotice>& notices() const { return m_notices; }
    // Why changes this store holds have not reached the file; nothing when all of them have.
    std::optional<QString> unsavedReason() const { return m_unsavedReason; }

signals:
    // Another program changed these keys in the file; get() already returns the new values.
    void changedExternally(const QStringList& keys);
    // This store changed the key. Delivered from the event loop, so that the program's other readers of the
    // key (the tray's session beside a screen's) catch up with a change they did not make.
    void changedHere(const QString& key);
    // Delivered from the event loop, never while the file is locked.
    void noticed(const SettingsNotice& notice);

private:
    // The file's values; what the store knew when the file cannot be read.
    QJsonObject readFile();
    // The file's values with the changes not yet written on top.
    QJsonObject withUnsaved(QJsonObject values) const;
    // Writes values over the file, which held onDisk; a change that does not reach it is kept in memory.
    void save(const QJsonObject& values, const QJsonObject& onDisk);
    QJsonObject setFileAside(const QString& problem, const QJsonObject& texts);
    void noteUnreadable(const QString& reason);
    void reloadFromDisk();
    void watchFile();
    void tell(const SettingsNotice& notice);

    QString m_filePath;
    QJsonObject m_values;  // what get() answers: the file's values and the unsaved changes
    QByteArray m_lastSeen; // the file's bytes that m_values reflects
    QString m_setAsidePath;
    QHash<QString, std::optional<QString>> m_unsaved; // changes not yet written; nothing removes the key
    std::optional<QString> m_unsavedReason;
    // Why the file is not read: told once, and not looked at again on every event of its folder.
    std::optional<QString> m_readProblem;
    // An unreadable file that could not be moved aside must not be replaced: this says why.
    std::optional<QString> m_unreplaceable;
    QList<SettingsNotice> m_notices;
    QFileSystemWatcher* m_watcher;
};
