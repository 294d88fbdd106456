#pragma once

#include <QJsonObject>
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
// turns unreadable while the store runs, the values it last read.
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

    // Keeps a stored text that cannot be read under a key of its own beside the original
    // ("key.unreadable-N"), so that replacing the original loses nothing; a text kept already is not kept
    // twice. Returns that key.
    QString keepAside(const QString& key, const QString& text);

    // Where the last unreadable file was moved; empty when none was.
    QString setAsidePath() const { return m_setAsidePath; }

signals:
    // Another program changed these keys in the file; get() already returns the new values.
    void changedExternally(const QStringList& keys);

private:
    QJsonObject readFile();
    bool writeFile(const QJsonObject& values);
    void reloadFromDisk();
    void watchFile();

    QString m_filePath;
    QJsonObject m_values;
    QByteArray m_lastSeen; // the file's bytes that m_values reflects
    QString m_setAsidePath;
    QFileSystemWatcher* m_watcher;
};
