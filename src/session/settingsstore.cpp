#include "session/settingsstore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcSettings, "krv.session.settings")

namespace {

constexpr int LockWaitMs = 10000;

// Holds the lock file beside the settings file for one read-modify-write.
class FileLock {
public:
    explicit FileLock(const QString& settingsPath) : m_lock(settingsPath + QStringLiteral(".lock")) {
        m_lock.setStaleLockTime(30000);
        if (!m_lock.tryLock(LockWaitMs))
            qCWarning(lcSettings) << "could not lock" << m_lock.error() << "- writing without the lock";
    }

private:
    QLockFile m_lock;
};

} // namespace

SettingsStore::SettingsStore(QString filePath, QObject* parent)
    : QObject(parent), m_filePath(std::move(filePath)), m_watcher(new QFileSystemWatcher(this)) {
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    {
        FileLock lock(m_filePath);
        m_values = readFile();
    }
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &SettingsStore::reloadFromDisk);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &SettingsStore::reloadFromDisk);
    watchFile();
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/settings.json");
}

std::optional<QString> SettingsStore::get(const QString& key) const {
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return it->toString();
}

void SettingsStore::set(const QString& key, const QString& value) {
    update(key, [&value](const std::optional<QString>&) { return std::optional<QString>(value); });
}

void SettingsStore::remove(const QString& key) {
    update(key, [](const std::optional<QString>&) { return std::optional<QString>(); });
}

std::optional<QString> SettingsStore::update(const QString& key, const Updater& fn) {
    FileLock lock(m_filePath);
    QJsonObject values = readFile();
    const auto it = values.constFind(key);
    const std::optional<QString> current =
        it == values.constEnd() ? std::nullopt : std::optional<QString>(it->toString());
    const std::optional<QString> next = fn(current);
    if (next)
        values.insert(key, *next);
    else
        values.remove(key);
    writeFile(values);
    m_values = values;
    return next;
}

QJsonObject SettingsStore::readFile() {
    QFile file(m_filePath);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings) << "cannot read" << m_filePath << file.errorString();
        return m_values;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    QJsonObject kept;
    bool wellFormed = error.error == QJsonParseError::NoError && doc.isObject();
    if (doc.isObject()) {
        const QJsonObject object = doc.object();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (it->isString())
                kept.insert(it.key(), *it);
            else
                wellFormed = false;
        }
    }
    if (!wellFormed) {
        m_setAsidePath = m_filePath + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
        if (QFile::rename(m_filePath, m_setAsidePath))
            qCWarning(lcSettings) << "settings file was not readable; kept it as" << m_setAsidePath;
        else
            qCWarning(lcSettings) << "settings file was not readable and could not be moved aside";
        if (!kept.isEmpty())
            writeFile(kept);
    }
    return kept;
}

bool SettingsStore::writeFile(const QJsonObject& values) {
    QSaveFile file(m_filePath);
    const QByteArray bytes = QJsonDocument(values).toJson(QJsonDocument::Indented);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcSettings) << "cannot write" << m_filePath << file.errorString();
        return false;
    }
    m_lastWritten = bytes;
    watchFile();
    return true;
}

void SettingsStore::watchFile() {
    // The atomic replace gives the file a new inode, which drops it from the watch: add it again.
    if (QFile::exists(m_filePath) && !m_watcher->files().contains(m_filePath))
        m_watcher->addPath(m_filePath);
    const QString dir = QFileInfo(m_filePath).absolutePath();
    if (!m_watcher->directories().contains(dir))
        m_watcher->addPath(dir);
}

void SettingsStore::reloadFromDisk() {
    watchFile();
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes == m_lastWritten)
        return;

    QJsonObject fresh;
    {
        FileLock lock(m_filePath);
        fresh = readFile();
    }
    QStringList changed;
    for (auto it = fresh.constBegin(); it != fresh.constEnd(); ++it) {
        if (m_values.value(it.key()) != *it)
            changed << it.key();
    }
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it) {
        if (!fresh.contains(it.key()))
            changed << it.key();
    }
    m_values = fresh;
    m_lastWritten = bytes;
    if (!changed.isEmpty())
        emit changedExternally(changed);
}
