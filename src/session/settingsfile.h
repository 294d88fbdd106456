#pragma once

#include "session/settingsnotice.h"

#include <QByteArray>
#include <QHash>
#include <QLoggingCategory>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcSettings)

// One file of the settings folder: text keys to text values in a JSON object. The caller holds the folder's
// lock around every call that reads or writes the file. A file that cannot be read as such an object is
// moved aside, never deleted, and the file goes on with what could be kept: its text members and, when it
// turns unreadable while the program runs, the values it last read. A change that cannot be written is kept
// in memory and written with the next change that can be. A file left without values is removed, so that
// taking away its last key costs no write to the disk.
class SettingsFile {
public:
    using Updater = std::function<std::optional<QString>(const std::optional<QString>& current)>;
    using Tell = std::function<void(const SettingsNotice& notice)>;

    struct Update {
        std::optional<QString> next; // the key's value afterwards
        QStringList external;        // other keys found changed by another program meanwhile
        bool changed = false;        // the key's value differs from before
    };

    SettingsFile(QString path, Tell tell);

    // The file's text: a JSON object of texts, as QJsonDocument writes one indented.
    using Values = QMap<QString, QString>;
    static QByteArray text(const Values& values);

    QString path() const { return m_path; }
    std::optional<QString> get(const QString& key) const;
    QStringList keys() const { return m_values.keys(); }

    // Reads the file as it is now; answers the keys whose values changed.
    QStringList read();
    // Applies fn to the key's value as the file holds it now and writes the result.
    Update update(const QString& key, const Updater& fn);
    // The same while another program holds the lock: applied to the values known here and kept in memory
    // until writeWaiting() can write them.
    Update updateWaiting(const QString& key, const Updater& fn);
    bool hasWaiting() const { return m_waiting; }
    // Writes the changes kept while the lock was busy over the file as it is now; answers the keys found
    // changed by another program.
    QStringList writeWaiting();
    // Tells that changes could not be written, for the reason given.
    void noteWriteFailed(const QString& reason);

    QString setAsidePath() const { return m_setAsidePath; }
    std::optional<QString> unsavedReason() const { return m_unsavedReason; }

private:
    // The file's values; what is known here when the file cannot be read.
    Values readFile();
    Values withUnsaved(Values values) const;
    // Writes values over the file, which held onDisk; a change that does not reach it is kept in memory.
    void save(const Values& values, const Values& onDisk);
    std::optional<QString> replace(const Values& values);
    Values setFileAside(const QString& problem, const Values& texts);
    void noteUnreadable(const QString& reason);
    Update apply(const QString& key, const Updater& fn, const Values& stored);

    QString m_path;
    Tell m_tell;
    // Texts are shared, not copied, between these maps and the lists that read them: a macro list's text
    // is most of what the settings hold.
    Values m_values;       // what get() answers: the file's values and the unsaved changes
    Values m_onDisk;       // the values of the bytes last seen
    QByteArray m_lastSeen; // the file's bytes that m_onDisk reflects
    bool m_seen = false;   // m_lastSeen holds the file's bytes: it was read whole or written
    QString m_setAsidePath;
    QHash<QString, std::optional<QString>> m_unsaved; // changes not yet written; nothing removes the key
    std::optional<QString> m_unsavedReason;
    bool m_waiting = false; // m_unsaved holds changes made while the lock was busy
    // Why the file is not read: told once, and not looked at again on every event of its folder.
    std::optional<QString> m_readProblem;
    // An unreadable file that could not be moved aside must not be replaced: this says why.
    std::optional<QString> m_unreplaceable;
};
