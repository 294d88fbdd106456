/*
 * Checks how a focused program is matched to a desktop entry. The tests write .desktop files into
 * temporary folders, load them with DesktopEntryIndex::load, where the order of the folders
 * decides which entry of an id counts, and ask find for a program described by its window and
 * process names. One test fills the folders with pipes, broken links and oversized files that the
 * load must get past. The last checks the list of default folders, changing the process's
 * environment for the length of one call.
 */
#include "session/foreground/desktopentryindex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// Lets QTest carry a ForegroundProgram through addColumn and QFETCH, which pass values as
// QVariant. It must stand at global scope, ahead of those uses.
Q_DECLARE_METATYPE(ForegroundProgram)

class DesktopEntryIndexTest : public QObject {
    Q_OBJECT

private slots:
    void findsTheEntryByItsSurestName_data();
    void findsTheEntryByItsSurestName();
    void earlierFoldersWinAndSubfoldersJoinTheId();
    void readsOnlyRegularFilesAndTheirStart();
    void defaultFoldersFollowTheEnvironment_data();
    void defaultFoldersFollowTheEnvironment();
};

namespace {

// Serves twice: as the executables of the loader rows, and as the entries written for them. Each
// such row therefore has an entry with the very same id and Exec that must not be found.
const QStringList WineLoaders{u"wine"_s, u"wine64"_s, u"wine-preloader"_s, u"wine64-preloader"_s,
                              u"wineserver"_s};

// Makes the parent folders first, so callers can write nested paths in one step. A short write
// counts as a failure. The file is closed on return, before any load reads it.
bool write(const QString& path, const QByteArray& content) {
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Adds the group and type without which an entry is not taken as an application, so callers give
// just the lines that matter to them.
bool writeEntry(const QString& path, const QByteArray& lines) {
    return write(path, "[Desktop Entry]\nType=Application\n" + lines);
}

// The entry's name, or "-" when none is found.
QString foundName(const DesktopEntryIndex& index, const ForegroundProgram& program) {
    const std::optional<DesktopEntry> entry = index.find(program);
    return entry ? entry->name : u"-"_s;
}

// The pid is the same for all programs, so no difference between two rows can come from it.
ForegroundProgram programOf(const QString& comm, const QString& executable, const QString& windowClass = {},
                            const QString& windowInstance = {}) {
    ForegroundProgram program;
    program.pid = 4242;
    program.comm = comm;
    program.executable = executable;
    program.windowClass = windowClass;
    program.windowInstance = windowInstance;
    return program;
}

// Leaves comm and executable empty, so a match can come only from the window's names.
ForegroundProgram windowOf(const QString& windowClass, const QString& windowInstance = {}) {
    return programOf({}, {}, windowClass, windowInstance);
}

} // namespace

void DesktopEntryIndexTest::findsTheEntryByItsSurestName_data() {
    QTest::addColumn<ForegroundProgram>("program");
    QTest::addColumn<QString>("name");

    // The entry that declares the class wins over the one whose id it is.
    QTest::newRow("declared class") << windowOf(u"sharedclass"_s) << u"Declared"_s;
    // The class matches nothing here, so the instance has to. It is compared without regard to
    // case: SHAREDCLASS finds StartupWMClass=SharedClass.
    QTest::newRow("declared class, by the instance")
        << windowOf(u"Other"_s, u"SHAREDCLASS"_s) << u"Declared"_s;
    // A whole id wins over the last part of another.
    QTest::newRow("id") << windowOf(u"Viewer"_s) << u"Viewer"_s;
    QTest::newRow("id, by the executable") << programOf(u"x"_s, u"viewer"_s) << u"Viewer"_s;
    // The last part is what follows the last dot of an id: org.example.Editor gives Editor, which
    // matches "editor" in any case.
    QTest::newRow("id's last part") << windowOf(u"editor"_s) << u"Editor"_s;
    QTest::newRow("id's last part, by the executable") << programOf(u"x"_s, u"Editor"_s) << u"Editor"_s;
    QTest::newRow("Exec's program, by the executable") << programOf(u"x"_s, u"toolmain"_s) << u"Tool"_s;
    QTest::newRow("Exec's program, by comm") << programOf(u"ToolMain"_s, QString()) << u"Tool"_s;
    // Linux keeps at most 15 characters of a process name. "SuperLongGameNa" has just 15, so it
    // may be cut and is matched as the start of SuperLongGameName-Linux64.
    QTest::newRow("Exec's program, by comm cut at 15")
        << programOf(u"SuperLongGameNa"_s, QString()) << u"Long Game"_s;
    // With 14 characters the name cannot have been cut, so it must match whole and finds nothing.
    QTest::newRow("a comm shorter than 15 is whole") << programOf(u"SuperLongGameN"_s, QString()) << u"-"_s;
    // The number in the class leads to the entry whose Exec has rungameid/570. The executable is a
    // Wine loader with an entry of its own here, which must not be the answer.
    QTest::newRow("Steam game") << programOf(u"Game.exe"_s, u"wine64-preloader"_s, u"steam_app_570"_s,
                                             u"steam_app_570"_s)
                                << u"Dota 2"_s;
    // Numbers are compared whole: 5700 must not find the entry of 570 because it starts the same.
    QTest::newRow("Steam game of another number") << windowOf(u"steam_app_5700"_s) << u"-"_s;
    QTest::newRow("Wine game, by its declared class")
        << programOf(u"Game.exe"_s, u"wine64-preloader"_s, u"game.exe"_s, u"game.exe"_s) << u"Wine Game"_s;
    // wine.desktop is Wine's own entry: its id and its Exec name the loader of every Windows program.
    for (const QString& loader : WineLoaders)
        QTest::addRow("Wine loader %s", qPrintable(loader)) << programOf(u"Game.exe"_s, loader) << u"-"_s;
    QTest::newRow("Wine loader's comm") << programOf(u"wine"_s, QString()) << u"-"_s;
    // Entries such as viewer.desktop have no StartupWMClass and no Exec. An empty name must not
    // match those empty fields.
    QTest::newRow("no names at all") << programOf({}, {}) << u"-"_s;
    QTest::newRow("unknown") << programOf(u"xterm"_s, u"xterm"_s, u"XTerm"_s, u"xterm"_s) << u"-"_s;
}

// Each row writes the full set of entries into a fresh folder, so the right entry has to win while
// its rivals are present.
void DesktopEntryIndexTest::findsTheEntryByItsSurestName() {
    QFETCH(ForegroundProgram, program);
    QFETCH(QString, name);

    QTemporaryDir folder;
    const auto entry = [&folder](const QString& file, const QByteArray& lines) {
        return writeEntry(folder.filePath(file), lines);
    };
    QVERIFY(entry(u"declared.desktop"_s, "Name=Declared\nStartupWMClass=SharedClass\n"));
    QVERIFY(entry(u"SharedClass.desktop"_s, "Name=Class As Id\n"));
    QVERIFY(entry(u"viewer.desktop"_s, "Name=Viewer\n"));
    QVERIFY(entry(u"org.example.Viewer.desktop"_s, "Name=Viewer By Last Part\n"));
    QVERIFY(entry(u"org.example.Editor.desktop"_s, "Name=Editor\n"));
    // The program is ToolMain: env, its assignment, the folder and the arguments all have to be
    // left off.
    QVERIFY(entry(u"tool.desktop"_s, "Name=Tool\nExec=env GDK_BACKEND=x11 /opt/tool/bin/ToolMain --x\n"));
    QVERIFY(entry(u"longgame.desktop"_s, "Name=Long Game\nExec=/opt/game/SuperLongGameName-Linux64\n"));
    QVERIFY(entry(u"steam-570.desktop"_s, "Name=Dota 2\nExec=steam steam://rungameid/570\n"));
    for (const QString& loader : WineLoaders)
        QVERIFY(entry(loader + u".desktop"_s, "Name=Wine\nExec=" + loader.toUtf8() + " start /unix %f\n"));
    // Its id is wine-Programs-Game, so it is the declared class that leads here. The literal puts
    // four backslashes into the file, which the escapes of a desktop file's strings turn into two.
    QVERIFY(entry(u"wine/Programs/Game.desktop"_s,
                  "Name=Wine Game\nExec=env WINEPREFIX=\"/home/u/.wine\" wine C:\\\\\\\\Game.lnk\n"
                  "StartupWMClass=game.exe\n"));

    QCOMPARE(foundName(DesktopEntryIndex::load({folder.path()}), program), name);
}

void DesktopEntryIndexTest::earlierFoldersWinAndSubfoldersJoinTheId() {
    QTemporaryDir root;
    const QString home = root.filePath(u"home"_s);
    const QString local = root.filePath(u"local"_s);
    const QString system = root.filePath(u"system"_s);
    QVERIFY(writeEntry(home + u"/shared.desktop"_s, "Name=Home's\n"));
    QVERIFY(writeEntry(local + u"/shared.desktop"_s, "Name=Local's\n"));
    QVERIFY(writeEntry(system + u"/shared.desktop"_s, "Name=System's\n"));
    QVERIFY(writeEntry(local + u"/localonly.desktop"_s, "Name=Local's\n"));
    QVERIFY(writeEntry(system + u"/systemonly.desktop"_s, "Name=System's\n"));
    // A user takes an entry off their menu with a hidden one of the same id.
    QVERIFY(writeEntry(home + u"/removed.desktop"_s, "Hidden=true\n"));
    // The hidden entry in home is not offered itself but still takes the id, so this one stays out
    // of reach. An unreadable file, in the next test, takes no id.
    QVERIFY(writeEntry(system + u"/removed.desktop"_s, "Name=Removed\n"));
    // A subfolder's entry is known by the subfolder's name joined to its own: kde4/kate is kde4-kate, also
    // where a file higher up has that id.
    QVERIFY(writeEntry(system + u"/kde4/kate.desktop"_s, "Name=Kate\n"));
    // Each level of folders adds a part to the id: a/b/c.desktop becomes a-b-c.
    QVERIFY(writeEntry(system + u"/a/b/c.desktop"_s, "Name=Deep\n"));
    QVERIFY(writeEntry(home + u"/kde4-kate.desktop"_s, "Name=Home's Kate\n"));
    QVERIFY(writeEntry(system + u"/kate.desktop"_s, "Name=Plain Kate\n"));

    // The order is the precedence: home before local before system.
    const DesktopEntryIndex index = DesktopEntryIndex::load({home, local, system});
    QCOMPARE(foundName(index, windowOf(u"shared"_s)), u"Home's"_s);
    QCOMPARE(foundName(index, windowOf(u"localonly"_s)), u"Local's"_s);
    QCOMPARE(foundName(index, windowOf(u"systemonly"_s)), u"System's"_s);
    QCOMPARE(foundName(index, windowOf(u"removed"_s)), u"-"_s);
    QCOMPARE(foundName(index, windowOf(u"kde4-kate"_s)), u"Home's Kate"_s);
    QCOMPARE(foundName(index, windowOf(u"kate"_s)), u"Plain Kate"_s);
    QCOMPARE(foundName(index, windowOf(u"a-b-c"_s)), u"Deep"_s);
    const std::optional<DesktopEntry> deep = index.find(windowOf(u"a-b-c"_s));
    QVERIFY(deep);
    QCOMPARE(deep->id, u"a-b-c"_s);
    // A folder that is not there is no reason to lose the others.
    QCOMPARE(foundName(DesktopEntryIndex::load({root.filePath(u"none"_s), system}), windowOf(u"shared"_s)),
             u"System's"_s);
}

void DesktopEntryIndexTest::readsOnlyRegularFilesAndTheirStart() {
    QTemporaryDir root;
    const QString first = root.filePath(u"first"_s);
    const QString second = root.filePath(u"second"_s);
    // mkfifo and link make no folders, unlike writeEntry, so the folder has to be there first.
    QVERIFY(QDir().mkpath(first));
    // Behind each thing that is not a readable entry lies one of the same id, which it must not hide.
    // A FIFO opened for reading would wait for a writer: the load would never end.
    QCOMPARE(::mkfifo(QFile::encodeName(first + u"/fifo.desktop"_s).constData(), 0600), 0);
    QVERIFY(writeEntry(second + u"/fifo.desktop"_s, "Name=Behind The FIFO\n"));
    QVERIFY(QDir().mkpath(first + u"/folder.desktop"_s));
    QVERIFY(writeEntry(second + u"/folder.desktop"_s, "Name=Behind The Folder\n"));
    // The first argument is the target and the second the link, so this link points at itself and
    // can never be resolved.
    QVERIFY(QFile::link(first + u"/loop.desktop"_s, first + u"/loop.desktop"_s));
    QVERIFY(writeEntry(second + u"/loop.desktop"_s, "Name=Behind The Loop\n"));
    QVERIFY(QFile::link(first + u"/nowhere"_s, first + u"/dangling.desktop"_s));
    QVERIFY(writeEntry(second + u"/dangling.desktop"_s, "Name=Behind The Dangling Link\n"));
    // Linked files and folders are read, and a link back up the tree ends the walk instead of going round.
    QVERIFY(writeEntry(root.filePath(u"elsewhere/real.desktop"_s), "Name=Linked\n"));
    // The id comes from the link's name, not the target's: the entry is looked up as "linked"
    // although the file is real.desktop.
    QVERIFY(QFile::link(root.filePath(u"elsewhere/real.desktop"_s), first + u"/linked.desktop"_s));
    QVERIFY(writeEntry(root.filePath(u"elsewhere/games/game.desktop"_s), "Name=In A Linked Folder\n"));
    QVERIFY(QFile::link(root.filePath(u"elsewhere/games"_s), first + u"/games"_s));
    QVERIFY(QFile::link(first, first + u"/up"_s));
    // Only the start of a huge file is read, up to its last whole line: neither the line the limit cuts nor
    // what follows it is taken.
    const QByteArray padding(DesktopEntryIndex::MaxFileSize, 'x');
    // The padding alone is as long as the limit, so the Icon line crosses it. Half an icon name
    // would be wrong, so the icon stays empty while the name before it is kept.
    QVERIFY(writeEntry(first + u"/huge.desktop"_s, "Name=Huge\nIcon=" + padding + "\n"));
    QVERIFY(writeEntry(first + u"/cut.desktop"_s, "Name=Cut\nX-Padding=" + padding + "\nIcon=after\n"));

    const DesktopEntryIndex index = DesktopEntryIndex::load({first, second});
    QCOMPARE(foundName(index, windowOf(u"fifo"_s)), u"Behind The FIFO"_s);
    QCOMPARE(foundName(index, windowOf(u"folder"_s)), u"Behind The Folder"_s);
    QCOMPARE(foundName(index, windowOf(u"loop"_s)), u"Behind The Loop"_s);
    QCOMPARE(foundName(index, windowOf(u"dangling"_s)), u"Behind The Dangling Link"_s);
    QCOMPARE(foundName(index, windowOf(u"linked"_s)), u"Linked"_s);
    QCOMPARE(foundName(index, windowOf(u"games-game"_s)), u"In A Linked Folder"_s);
    // The link "up" leads back to the folder it lies in. Walking it again would give the same
    // files second ids such as up-linked.
    QCOMPARE(foundName(index, windowOf(u"up-linked"_s)), u"-"_s);
    const std::optional<DesktopEntry> huge = index.find(windowOf(u"huge"_s));
    QVERIFY(huge);
    QCOMPARE(huge->icon, QString());
    const std::optional<DesktopEntry> cut = index.find(windowOf(u"cut"_s));
    QVERIFY(cut);
    QCOMPARE(cut->name, u"Cut"_s);
    QCOMPARE(cut->icon, QString());
}

void DesktopEntryIndexTest::defaultFoldersFollowTheEnvironment_data() {
    QTest::addColumn<QByteArray>("dataHome"); // null: unset
    QTest::addColumn<QByteArray>("dataDirs");
    QTest::addColumn<QStringList>("folders");

    const QString home = QDir::homePath();
    const QStringList defaults{home + u"/.local/share/applications"_s, u"/usr/local/share/applications"_s,
                               u"/usr/share/applications"_s};
    QTest::newRow("unset") << QByteArray() << QByteArray() << defaults;
    // QByteArray("") is empty but not null, so the variables are set to nothing here instead of
    // being removed. Both must give the defaults.
    QTest::newRow("empty") << QByteArray("") << QByteArray("") << defaults;
    QTest::newRow("set") << QByteArray("/data/home/") << QByteArray("/opt/share:/usr/share/")
                         << QStringList{u"/data/home/applications"_s, u"/opt/share/applications"_s,
                                        u"/usr/share/applications"_s};
    // The relative home falls back to ~/.local/share. Of the list, "share" and the empty part
    // between the colons drop out, and the defaults do not come back because /usr/share remains.
    QTest::newRow("relative ones are ignored")
        << QByteArray("data/home") << QByteArray("share::/usr/share")
        << QStringList{home + u"/.local/share/applications"_s, u"/usr/share/applications"_s};
    QTest::newRow("a folder twice") << QByteArray("/usr/share") << QByteArray("/usr/share:/usr/share")
                                    << QStringList{u"/usr/share/applications"_s};
}

void DesktopEntryIndexTest::defaultFoldersFollowTheEnvironment() {
    QFETCH(QByteArray, dataHome);
    QFETCH(QByteArray, dataDirs);
    QFETCH(QStringList, folders);

    // No value removes the variable, while an empty one sets it to an empty text. The tests need
    // both states.
    const auto set = [](const char* name, const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    };
    // qgetenv alone gives an empty result for an unset variable too, so the check keeps "unset"
    // apart for restoring it later.
    const auto current = [](const char* name) {
        return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    };
    const std::optional<QByteArray> oldHome = current("XDG_DATA_HOME");
    const std::optional<QByteArray> oldDirs = current("XDG_DATA_DIRS");
    set("XDG_DATA_HOME", dataHome.isNull() ? std::nullopt : std::optional(dataHome));
    set("XDG_DATA_DIRS", dataDirs.isNull() ? std::nullopt : std::optional(dataDirs));
    const QStringList found = DesktopEntryIndex::defaultFolders();
    set("XDG_DATA_HOME", oldHome);
    set("XDG_DATA_DIRS", oldDirs);
    // Compared only after the old values are back: a failing QCOMPARE returns from the function at
    // once and would leave the changed environment to the next row.
    QCOMPARE(found, folders);
}

QTEST_GUILESS_MAIN(DesktopEntryIndexTest)
#include "desktopentryindextest.moc"
