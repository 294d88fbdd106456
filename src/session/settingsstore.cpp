#include "session/settingsstore.h"

#include "session/lockfiles.h"
#include "session/regularfile.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

Q_LOGGING_CATEGORY(lcSettings, "krv.session.settings")

namespace {

constexpr int LockWaitMs = 10000;
constexpr int LockPollMs = 5;

// Holds the lock file beside the settings file for one read-modify-write.
class FileLock {
public:
    explicit FileLock(const QString& settingsPath) : m_lock(settingsPath + QStringLiteral(".lock")) {
        // The folder may not exist yet, or may have been removed while the program ran.
        QDir().mkpath(QFileInfo(settingsPath).absolutePath());
        m_lock.setStaleLockTime(30000);
        // QLockFile's own wait doubles its pause from 100 ms on, so a program that meets the lock busy a few
        // times in a row stalls for seconds; a short constant pause keeps the waiting screen responsive.
        const QDeadlineTimer deadline(LockWaitMs);
        while (!LockFiles::tryLock(m_lock)) {
            if (m_lock.error() != QLockFile::LockFailedError || deadline.hasExpired()) {
                qCWarning(lcSettings) << "could not lock" << m_lock.fileName() << m_lock.error()
                                      << "- writing without the lock";
                return;
            }
            QThread::msleep(LockPollMs);
        }
    }

private:
    QLockFile m_lock;
};

// The text members of a settings file, and what kept the file from being read whole.
struct ParsedSettings {
    QJsonObject texts;
    QString problem;
};

ParsedSettings parseSettings(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return {{}, QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset)};
    if (!doc.isObject())
        return {{}, QStringLiteral("not a JSON object")};

    ParsedSettings parsed;
    const QJsonObject object = doc.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it->isString())
            parsed.texts.insert(it.key(), *it);
        else
            parsed.problem = QStringLiteral("the value of \"%1\" is not a text").arg(it.key());
    }
    return parsed;
}

std::optional<QString> textAt(const QJsonObject& values, const QString& key) {
    const auto it = values.constFind(key);
    if (it == values.constEnd())
        return std::nullopt;
    return it->toString();
}

QStringList differingKeys(const QJsonObject& before, const QJsonObject& after) {
    QStringList keys;
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        if (before.value(it.key()) != *it)
            keys << it.key();
    }
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (!after.contains(it.key()))
            keys << it.key();
    }
    return keys;
}

// A name that no earlier set-aside file holds, so that a second unreadable file never replaces the first.
QString unusedAsidePath(const QString& filePath) {
    const QString base = filePath + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = base + QLatin1Char('-') + QString::number(n);
    return candidate;
}

} // namespace

SettingsStore::SettingsStore(QString filePath, QObject* parent)
    : QObject(parent), m_filePath(std::move(filePath)), m_watcher(new QFileSystemWatcher(this)) {
    {
        FileLock lock(m_filePath);
        m_values = withUnsaved(readFile());
    }
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &SettingsStore::reloadFromDisk);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &SettingsStore::reloadFromDisk);
    watchFile();
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/settings.json");
}

std::optional<QString> SettingsStore::get(const QString& key) const {
    return textAt(m_values, key);
}

void SettingsStore::set(const QString& key, const QString& value) {
    update(key, [&value](const std::optional<QString>&) { return std::optional<QString>(value); });
}

void SettingsStore::remove(const QString& key) {
    update(key, [](const std::optional<QString>&) { return std::optional<QString>(); });
}

std::optional<QString> SettingsStore::update(const QString& key, const Updater& fn) {
    std::optional<QString> next;
    QStringList external;
    bool changes = false;
    {
        FileLock lock(m_filePath);
        const QJsonObject onDisk = readFile();
        const QJsonObject stored = withUnsaved(onDisk);
        external = differingKeys(m_values, stored);
        const std::optional<QString> current = textAt(stored, key);
        next = fn(current);
        changes = next != current;
        QJsonObject values = stored;
        if (next)
            values.insert(key, *next);
        else
            values.remove(key);
        if (values != onDisk)
            save(values, onDisk);
        m_values = values;
    }
    // The key itself now holds this store's own result; only the others were changed elsewhere. Emitted
    // with the lock released, so that a receiver may write in turn.
    external.removeAll(key);
    if (!external.isEmpty())
        emit changedExternally(external);
    if (changes)
        QTimer::singleShot(0, this, [this, key] { emit changedHere(key); });
    return next;
}

QString SettingsStore::keepAside(const QString& key, const QString& text, const QString& problem) {
    for (int n = 1;; ++n) {
        const QString asideKey = QStringLiteral("%1.unreadable-%2").arg(key).arg(n);
        bool keptNow = false;
        const std::optional<QString> kept =
            update(asideKey, [&text, &keptNow](const std::optional<QString>& existing) {
                keptNow = !existing;
                return existing ? existing : std::optional<QString>(text);
            });
        if (kept != text)
            continue;
        // Another screen's store, or another program, may have kept it already and told it.
        if (keptNow)
            tell({.kind = SettingsNotice::Kind::TextKeptAside,
                  .reason = problem,
                  .keptAs = asideKey,
                  .key = key});
        return asideKey;
    }
}

QJsonObject SettingsStore::readFile() {
    if (!QFileInfo::exists(m_filePath)) {
        m_lastSeen.clear();
        m_readProblem.reset();
        m_unreplaceable.reset();
        return {};
    }
    const auto content = RegularFile::read(m_filePath, std::nullopt);
    if (const auto* reason = std::get_if<QString>(&content)) {
        noteUnreadable(*reason);
        return m_values;
    }
    const QByteArray& bytes = std::get<QByteArray>(content);
    m_lastSeen = bytes;
    const ParsedSettings parsed = parseSettings(bytes);
    // No store writes an empty file: it is new, or being written in place by another tool. It holds
    // nothing that setting it aside could save, and no reason to forget what this store knows.
    if (bytes.trimmed().isEmpty() || parsed.problem.isEmpty()) {
        m_readProblem.reset();
        m_unreplaceable.reset();
        return bytes.trimmed().isEmpty() ? m_values : parsed.texts;
    }
    return setFileAside(parsed.problem, parsed.texts);
}

void SettingsStore::noteUnreadable(const QString& reason) {
    if (m_readProblem == reason)
        return;
    m_readProblem = reason;
    qCWarning(lcSettings).noquote() << "cannot read" << m_filePath << reason;
    tell({.kind = SettingsNotice::Kind::FileUnreadable, .reason = reason});
}

QJsonObject SettingsStore::setFileAside(const QString& problem, const QJsonObject& texts) {
    // A store that was already running keeps what it last read whole, so the values do not vanish from
    // the screens that show them; the file's own text members are newer and win.
    QJsonObject recovered = m_values;
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
        recovered.insert(it.key(), *it);

    // A linked settings file stays a link: its target is what is moved, and the next write goes through
    // the link to a new file in the target's place.
    const QString target = RegularFile::resolved(m_filePath);
    const QString asidePath = unusedAsidePath(target);
    QFile unreadable(target);
    if (!unreadable.rename(asidePath)) {
        // Replacing the file now would lose it: every write fails until it is readable or gone.
        m_unreplaceable =
            QStringLiteral("%1, and it could not be moved aside (%2)").arg(problem, unreadable.errorString());
        noteUnreadable(*m_unreplaceable);
        return recovered;
    }
    m_readProblem.reset();
    m_unreplaceable.reset();
    m_setAsidePath = asidePath;
    qCWarning(lcSettings).noquote()
        << QStringLiteral("The settings file %1 cannot be read (%2). It was kept as %3, and the settings go "
                          "on with the text values that could be kept.")
               .arg(m_filePath, problem, asidePath);
    tell({.kind = SettingsNotice::Kind::FileSetAside,
          .reason = problem,
          .keptAs = asidePath,
          .valuesKept = !recovered.isEmpty()});
    m_lastSeen.clear();
    if (!recovered.isEmpty())
        save(recovered, {});
    return recovered;
}

QJsonObject SettingsStore::withUnsaved(QJsonObject values) const {
    for (auto it = m_unsaved.constBegin(); it != m_unsaved.constEnd(); ++it) {
        if (it.value())
            values.insert(it.key(), *it.value());
        else
            values.remove(it.key());
    }
    return values;
}

void SettingsStore::save(const QJsonObject& values, const QJsonObject& onDisk) {
    const QByteArray bytes = QJsonDocument(values).toJson(QJsonDocument::Indented);
    const std::optional<QString> failure =
        m_unreplaceable ? m_unreplaceable : RegularFile::write(m_filePath, bytes);
    if (!failure) {
        m_lastSeen = bytes;
        watchFile();
        m_unsaved.clear();
        if (m_unsavedReason) {
            m_unsavedReason.reset();
            tell({.kind = SettingsNotice::Kind::WriteRecovered});
        }
        return;
    }
    for (const QString& key : differingKeys(onDisk, values))
        m_unsaved.insert(key, textAt(values, key));
    // A failure lasts until a write succeeds; telling it once is enough unless its reason changes.
    if (m_unsavedReason != failure) {
        qCWarning(lcSettings).noquote() << "cannot write" << m_filePath << *failure;
        tell({.kind = SettingsNotice::Kind::WriteFailed, .reason = *failure});
    }
    m_unsavedReason = failure;
}

void SettingsStore::tell(const SettingsNotice& notice) {
    m_notices.append(notice);
    // Never while the file is locked: a receiver may write in turn.
    QTimer::singleShot(0, this, [this, notice] { emit noticed(notice); });
}

void SettingsStore::watchFile() {
    // The atomic replace gives the file a new inode, which drops it from the watch: add it again.
    if (QFileInfo::exists(m_filePath) && !m_watcher->files().contains(m_filePath))
        m_watcher->addPath(m_filePath);
    const QString dir = QFileInfo(m_filePath).absolutePath();
    if (QFileInfo::exists(dir) && !m_watcher->directories().contains(dir))
        m_watcher->addPath(dir);
}

void SettingsStore::reloadFromDisk() {
    watchFile();
    // Lock files and temporary files come and go in the watched folder; most events leave the file as
    // this store last saw it, and taking the lock for them would only make more events. So would looking
    // again at a file that cannot be read for the reason told already.
    if (QFileInfo::exists(m_filePath)) {
        const auto content = RegularFile::read(m_filePath, std::nullopt);
        const auto* bytes = std::get_if<QByteArray>(&content);
        if (bytes ? *bytes == m_lastSeen : m_readProblem == std::get<QString>(content))
            return;
    } else if (m_lastSeen.isEmpty()) {
        return;
    }

    QJsonObject fresh;
    {
        FileLock lock(m_filePath);
        fresh = withUnsaved(readFile());
    }
    const QStringList changed = differingKeys(m_values, fresh);
    m_values = fresh;
    if (!changed.isEmpty())
        emit changedExternally(changed);
}
