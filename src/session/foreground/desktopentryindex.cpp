#include "session/foreground/desktopentryindex.h"

#include "session/regularfile.h"
#include "session/rules/programlinks.h"
#include "session/rules/programmatch.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QSet>

#include <algorithm>
#include <utility>
#include <variant>

namespace {

constexpr QLatin1StringView DesktopSuffix(".desktop");
constexpr QLatin1StringView SteamWindowPrefix("steam_app_");

// The folders of a colon-separated base directory list; the freedesktop rules have relative ones ignored.
QStringList absoluteFolders(const QString& list) {
    QStringList folders;
    for (const QString& folder : list.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            folders.append(QDir::cleanPath(folder));
    }
    return folders;
}

// A file's id is its path under the folder with "-" for each "/", so that kde4/kate.desktop is kde4-kate.
QString desktopId(QString relativePath) {
    relativePath.chop(DesktopSuffix.size());
    return relativePath.replace(QLatin1Char('/'), QLatin1Char('-'));
}

// The id and path of each file of the folder and its subfolders named like an entry, in the order of their
// paths, so that of two paths that give one id (a-b/c and a/b-c) always the same one is read.
QList<std::pair<QString, QString>> entryFiles(const QString& folder) {
    QList<std::pair<QString, QString>> files;
    // Links are followed, into folders too: the iterator leaves out a folder it has been in already, so a
    // link back up ends there.
    QDirIterator iterator(folder, {QLatin1String("*") + DesktopSuffix},
                          QDir::Files | QDir::NoDotAndDotDot | QDir::CaseSensitive,
                          QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (iterator.hasNext()) {
        const QString path = iterator.next();
        files.append({path.mid(folder.size() + 1), path});
    }
    std::sort(files.begin(), files.end());
    for (auto& [relativePath, path] : files)
        relativePath = desktopId(std::move(relativePath));
    return files;
}

// The file's first MaxFileSize bytes up to the last whole line; none when it is no regular file or cannot
// be read. A FIFO is never opened, so a file named like an entry cannot hold the reading up.
std::optional<QByteArray> readEntryFile(const QString& path) {
    std::variant<QByteArray, QString> read = RegularFile::read(path, DesktopEntryIndex::MaxFileSize - 1);
    auto* text = std::get_if<QByteArray>(&read);
    if (!text)
        return std::nullopt;
    if (text->size() == DesktopEntryIndex::MaxFileSize && !text->endsWith('\n'))
        text->truncate(text->lastIndexOf('\n') + 1);
    return std::move(*text);
}

bool same(const QString& name, const QString& programName) {
    return !name.isEmpty() && ProgramLinks::same(name, programName);
}

// The Wine loader runs every Windows program, so its name tells none of them apart.
QString distinctExecutable(const ForegroundProgram& program) {
    return ProgramMatch::isWineLoader(program.executable) ? QString() : program.executable;
}

bool namesWindow(const QString& name, const ForegroundProgram& program) {
    return same(name, program.windowClass) || same(name, program.windowInstance);
}

bool byDeclaredWindowClass(const DesktopEntry& entry, const ForegroundProgram& program) {
    return namesWindow(entry.startupWmClass, program);
}

bool namesWindowOrExecutable(const QString& name, const ForegroundProgram& program) {
    return same(name, program.windowInstance) || same(name, program.windowClass) ||
           same(name, distinctExecutable(program));
}

bool byId(const DesktopEntry& entry, const ForegroundProgram& program) {
    return namesWindowOrExecutable(entry.id, program);
}

// Reverse-domain ids end in the program's own name: org.mozilla.firefox for firefox.
bool byIdsLastPart(const DesktopEntry& entry, const ForegroundProgram& program) {
    return namesWindowOrExecutable(entry.id.section(QLatin1Char('.'), -1), program);
}

bool byExecProgram(const DesktopEntry& entry, const ForegroundProgram& program) {
    if (entry.execProgram.isEmpty() || ProgramMatch::isWineLoader(entry.execProgram))
        return false;
    const QList<ProgramMatch::Name> names = ProgramMatch::matchedNames(entry.execProgram, program);
    return names.contains(ProgramMatch::Name::Executable) || names.contains(ProgramMatch::Name::Comm);
}

// Steam starts a game from its entry through the Steam client, and Proton names the game's windows after it.
bool bySteamGame(const DesktopEntry& entry, const ForegroundProgram& program) {
    return entry.steamGameId && namesWindow(SteamWindowPrefix + QString::number(*entry.steamGameId), program);
}

using Rule = bool (*)(const DesktopEntry&, const ForegroundProgram&);
constexpr Rule Rules[] = {byDeclaredWindowClass, byId, byIdsLastPart, byExecProgram, bySteamGame};

} // namespace

QStringList DesktopEntryIndex::defaultFolders() {
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QLatin1String("/.local/share");
    QStringList dataDirs = absoluteFolders(qEnvironmentVariable("XDG_DATA_DIRS"));
    if (dataDirs.isEmpty())
        dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    QStringList folders{QDir::cleanPath(dataHome) + QLatin1String("/applications")};
    for (const QString& base : std::as_const(dataDirs))
        folders.append(base + QLatin1String("/applications"));
    folders.removeDuplicates();
    return folders;
}

DesktopEntryIndex DesktopEntryIndex::load(const QStringList& folders) {
    DesktopEntryIndex index;
    QSet<QString> taken;
    for (const QString& folder : folders) {
        for (const auto& [id, path] : entryFiles(QDir::cleanPath(folder))) {
            if (taken.contains(id))
                continue;
            const std::optional<QByteArray> text = readEntryFile(path);
            if (!text)
                continue;
            taken.insert(id);
            if (std::optional<DesktopEntry> entry = DesktopEntry::parse(*text)) {
                entry->id = id;
                index.m_entries.append(std::move(*entry));
            }
        }
    }
    return index;
}

std::optional<DesktopEntry> DesktopEntryIndex::find(const ForegroundProgram& program) const {
    for (const Rule rule : Rules) {
        const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                        [&](const DesktopEntry& entry) { return rule(entry, program); });
        if (found != m_entries.end())
            return *found;
    }
    return std::nullopt;
}
