/*
 * Serves values by key from one SettingsFile object per file name, held in m_files, with
 * SettingsLayout choosing the name from the key. Changes go through update(), which works on the
 * key's file under the folder's lock. When the lock is busy, the file object holds the change as
 * waiting and a timer calls reloadFromDisk() until the lock is free and the change can be written.
 * Watcher events enter reloadFromDisk() too, which picks up what other programs wrote. Both paths
 * release the lock first, then renew the watches, then emit their signals.
 */
#include "session/settingsstore.h"

#include "session/lockfiles.h"
#include "session/regularfile.h"
#include "session/settingsfile.h"
#include "session/settingslayout.h"
#include "session/settingslock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

// Together with the next constant this sets the delay before the user is told: 250 retries of 20
// ms are 5000 ms, so changing one shifts the other. Watcher events that meet the lock busy count
// as retries too.
constexpr int RetryMs = 20;
// About five seconds of a lock held by another program before the user hears that changes wait.
constexpr int BusyRetriesBeforeTelling = 250;
constexpr int FormerLockPollMs = 5;

QString busyReason() {
    return QStringLiteral("another program holds the settings folder's lock");
}

} // namespace

// The signals of the watcher are connected only after the first reading, so what is found at the
// start is not reported as an external change. Notices raised here still reach a receiver
// connected after construction, because tell() emits them from the event loop.
SettingsStore::SettingsStore(const QString& location, std::chrono::milliseconds lockWait, QObject* parent)
    : QObject(parent), m_folder(QDir::cleanPath(SettingsLayout::folderOf(location))), m_lockWait(lockWait),
      m_watcher(new QFileSystemWatcher(this)), m_retry(new QTimer(this)) {
    m_retry->setInterval(RetryMs);
    connect(m_retry, &QTimer::timeout, this, &SettingsStore::reloadFromDisk);
    {
        // The lock file lies inside the folder, so the folder has to exist before the lock is
        // taken.
        QDir().mkpath(m_folder);
        const SettingsLock lock(lockPath(), m_lockWait);
        if (!lock.busy())
            moveFormerFileIn();
        // Named explicitly so that the main file has its entry in m_files even when it is not on
        // disk yet; discoverFiles() adds only files it finds there.
        fileNamed(SettingsLayout::MainFileName).read();
        discoverFiles();
    }
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &SettingsStore::reloadFromDisk);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &SettingsStore::reloadFromDisk);
    watchFiles();
}

// Defined here, where SettingsFile is a complete type, as the unique_ptr values in m_files need
// for their deletion; the header only declares the class.
SettingsStore::~SettingsStore() = default;

QString SettingsStore::defaultLocation() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/settings");
}

QString SettingsStore::lockPath() const {
    return m_folder + QLatin1Char('/') + SettingsLayout::LockFileName;
}

QString SettingsStore::filePathOf(const QString& key) const {
    return m_folder + QLatin1Char('/') + SettingsLayout::fileNameOf(key);
}

// Takes no lock and adds no entry to m_files: a key whose file is not known yet simply has no
// value.
std::optional<QString> SettingsStore::get(const QString& key) const {
    const SettingsFile* file = knownFileOf(key);
    return file ? file->get(key) : std::nullopt;
}

void SettingsStore::set(const QString& key, const QString& value) {
    update(key, [&value](const std::optional<QString>&) { return std::optional<QString>(value); });
}

void SettingsStore::remove(const QString& key) {
    update(key, [](const std::optional<QString>&) { return std::optional<QString>(); });
}

// The result is carried out of the locked block, so that watching and signalling happen after the
// lock is gone. When the lock is busy, fn is handed to updateWaiting() and the caller still gets a
// result at once.
std::optional<QString> SettingsStore::update(const QString& key, const Updater& fn) {
    SettingsFile& file = fileOf(key);
    SettingsFile::Update result;
    {
        QDir().mkpath(m_folder);
        // While changes wait for the lock, the next ones join them without waiting again.
        const bool waiting = std::any_of(m_files.begin(), m_files.end(),
                                         [](const auto& named) { return named.second->hasWaiting(); });
        const SettingsLock lock(lockPath(), waiting ? std::chrono::milliseconds(0) : m_lockWait);
        if (lock.busy()) {
            result = file.updateWaiting(key, fn);
            m_retry->start();
        } else {
            result = file.update(key, fn);
        }
    }
    watchFiles();
    // Emitted with the lock released, so that a receiver may write in turn.
    if (!result.external.isEmpty())
        emit changedExternally(result.external);
    // The key is captured by value because the caller's string may be gone when the event loop
    // runs this; with this as context, nothing is delivered after the store is destroyed.
    if (result.changed)
        QTimer::singleShot(0, this, [this, key] { emit changedHere(key); });
    return result.next;
}

// Tries numbered keys from 1 until one is free or already holds the same text. If "k.unreadable-1"
// holds another text and "k.unreadable-2" is free, the text goes under the second. It takes the
// folder's lock through update(), so it must not be called from inside an Updater.
QString SettingsStore::keepAside(const QString& key, const QString& text, const QString& problem) {
    for (int n = 1;; ++n) {
        const QString asideKey = QStringLiteral("%1.unreadable-%2").arg(key).arg(n);
        bool keptNow = false;
        const std::optional<QString> kept =
            update(asideKey, [&text, &keptNow](const std::optional<QString>& existing) {
                // An existing value is handed back unchanged, so a text kept earlier is never
                // overwritten.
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

// Reports one file only, the first in name order that has something unsaved; a recorded failure of
// a file goes before its waiting for the lock.
std::optional<SettingsStore::Unsaved> SettingsStore::unsaved() const {
    for (const auto& [name, file] : m_files) {
        if (const std::optional<QString> reason = file->unsavedReason())
            return Unsaved{file->path(), *reason};
        if (file->hasWaiting())
            return Unsaved{file->path(), busyReason()};
    }
    return std::nullopt;
}

SettingsFile& SettingsStore::fileOf(const QString& key) {
    return fileNamed(SettingsLayout::fileNameOf(key));
}

SettingsFile* SettingsStore::knownFileOf(const QString& key) const {
    const auto it = m_files.find(SettingsLayout::fileNameOf(key));
    return it == m_files.end() ? nullptr : it->second.get();
}

// Creates the object on first use without reading it; callers follow with read() or update().
// References stay valid while other files are added, since the map holds pointers.
SettingsFile& SettingsStore::fileNamed(const QString& name) {
    std::unique_ptr<SettingsFile>& file = m_files[name];
    if (!file)
        file = std::make_unique<SettingsFile>(m_folder + QLatin1Char('/') + name,
                                              [this](const SettingsNotice& notice) { tell(notice); });
    return *file;
}

// Files already in m_files are skipped, as the callers read those themselves; the keys returned
// come from newly met files alone.
QStringList SettingsStore::discoverFiles() {
    QStringList keys;
    const QStringList names = QDir(m_folder).entryList(QDir::Files);
    for (const QString& name : names) {
        if (SettingsLayout::isSettingsFileName(name) && !m_files.contains(name))
            keys << fileNamed(name).read();
    }
    return keys;
}

// Runs with the folder's lock already held by the constructor, so it changes the files directly
// instead of through update(), which would try to take that lock again.
void SettingsStore::moveFormerFileIn() {
    const QString former = SettingsLayout::formerFileOf(m_folder);
    if (!QFileInfo(former).isFile())
        return;
    // An older version of the program may be writing it at this moment.
    QLockFile formerLock(former + QStringLiteral(".lock"));
    formerLock.setStaleLockTime(30000);
    const QDeadlineTimer deadline(m_lockWait);
    // Only LockFailedError, a lock held by another, is worth polling for; other errors would not
    // pass by waiting.
    while (!LockFiles::tryLock(formerLock) && formerLock.error() == QLockFile::LockFailedError &&
           !deadline.hasExpired())
        QThread::msleep(FormerLockPollMs);

    SettingsFile formerFile(former, [this](const SettingsNotice& notice) { tell(notice); });
    formerFile.read();
    bool written = true;
    for (const QString& key : formerFile.keys()) {
        const std::optional<QString> value = formerFile.get(key);
        SettingsFile& file = fileOf(key);
        file.update(key, [&value](const std::optional<QString>&) { return value; });
        // One failure keeps this false to the end, while the remaining keys are still copied.
        written = written && !file.unsavedReason();
    }
    // Until every value has reached the folder the former file stays, to be moved at the next start.
    if (!written)
        return;
    // For the folder "a/settings" the former file is "a/settings.json" and its backup
    // "a/settings.json.moved-into-folder". QFile::rename() does not overwrite, so the name must be
    // a free one.
    const QString backup = RegularFile::unusedPath(SettingsLayout::formerFileBackupOf(m_folder));
    if (QFile formerText(former); !formerText.rename(backup)) {
        qCWarning(lcSettings).noquote() << "the settings of" << former << "were moved into" << m_folder
                                        << "but the file could not be renamed:" << formerText.errorString();
        return;
    }
    qCInfo(lcSettings).noquote() << "the settings of" << former << "were moved into" << m_folder
                                 << "and the file kept as" << backup;
}

void SettingsStore::reloadFromDisk() {
    QStringList changed;
    {
        // Another program's write ends with its rename, the event that brought this store here, a moment
        // before it lets go of the lock: met busy, the store looks again shortly.
        const SettingsLock lock(lockPath(), std::chrono::milliseconds(0));
        if (lock.busy()) {
            // Compared with == so that one long wait is told once; the count starts again when the
            // lock is obtained.
            if (++m_busyRetries == BusyRetriesBeforeTelling) {
                for (const auto& [name, file] : m_files) {
                    if (file->hasWaiting())
                        file->noteWriteFailed(busyReason());
                }
            }
            // The timer repeats, so it keeps calling this method until the stop() below.
            m_retry->start();
            return;
        }
        m_retry->stop();
        m_busyRetries = 0;
        // A file with waiting changes gets them written, the others are read again; either call
        // answers the keys to announce.
        for (const auto& [name, file] : m_files)
            changed << (file->hasWaiting() ? file->writeWaiting() : file->read());
        changed << discoverFiles();
    }
    watchFiles();
    if (!changed.isEmpty())
        emit changedExternally(changed);
}

// Only existing paths can be watched. Watching the folder as well brings news of files created
// later, which discoverFiles() then picks up.
void SettingsStore::watchFiles() {
    // The atomic replace gives a file a new inode, which drops it from the watch: add it again.
    if (QFileInfo::exists(m_folder) && !m_watcher->directories().contains(m_folder))
        m_watcher->addPath(m_folder);
    const QStringList watched = m_watcher->files();
    QStringList missing;
    for (const auto& [name, file] : m_files) {
        if (!watched.contains(file->path()) && QFileInfo::exists(file->path()))
            missing << file->path();
    }
    if (!missing.isEmpty())
        m_watcher->addPaths(missing);
}

// Records the notice at once, so notices() is up to date before the signal arrives. The notice is
// copied into the lambda because the reference need not outlive this call.
void SettingsStore::tell(const SettingsNotice& notice) {
    if (notice.kind == SettingsNotice::Kind::FileSetAside)
        m_setAsidePath = notice.keptAs;
    m_notices.append(notice);
    // Never while the folder is locked: a receiver may write in turn.
    QTimer::singleShot(0, this, [this, notice] { emit noticed(notice); });
}
