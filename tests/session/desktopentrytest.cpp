/*
 * Checks the parser of a single desktop entry, which works on bytes alone and needs no file.
 * DesktopEntry::parse gives an entry for a visible or NoDisplay application and nothing for other
 * types, hidden entries or text without the right group. The tables pin down how lines, escapes
 * and Exec are read, and nameFor is checked for its choice among translated names.
 */
#include "session/foreground/desktopentry.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

class DesktopEntryTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheEntryGroup_data();
    void readsTheEntryGroup();
    void givesNoneForWhatIsNoApplication_data();
    void givesNoneForWhatIsNoApplication();
    void survivesGarbage();
    void namesInTheLanguage_data();
    void namesInTheLanguage();
};

namespace {

// Stands in the table for an entry without a Steam game, since the column holds plain numbers. A
// game's number is made of digits, so it cannot be negative.
constexpr qint64 NoSteamGame = -1;

QByteArray application(const QByteArray& lines) {
    return "[Desktop Entry]\nType=Application\n" + lines;
}

} // namespace

void DesktopEntryTest::readsTheEntryGroup_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("execProgram");
    QTest::addColumn<QString>("startupWmClass");
    QTest::addColumn<qint64>("steamGameId");

    // Exec is reduced to its program: /usr/bin/nautilus --new-window %U gives nautilus, without
    // folder or arguments.
    QTest::newRow("plain") << application("Name=Files\nIcon=org.gnome.Nautilus\nExec=/usr/bin/nautilus "
                                          "--new-window %U\nStartupWMClass=org.gnome.Nautilus\n")
                           << u"Files"_s << u"org.gnome.Nautilus"_s << u"nautilus"_s
                           << u"org.gnome.Nautilus"_s << NoSteamGame;
    // The last line ends without a line break and must still be read. The keys not given come out
    // as empty strings.
    QTest::newRow("spaces around =, comments, blank lines, CRLF, no last newline")
        << QByteArray(
               "# made by hand\r\n\r\n[Desktop Entry]\r\n  # indented comment\r\nType = Application\r\n"
               "Name =  Text Editor \r\nIcon\t=\tgedit")
        << u"Text Editor"_s << u"gedit"_s << QString() << QString() << NoSteamGame;
    // \s keeps a space that trimming would take; an unknown escape stays as written for Exec's own quoting.
    QTest::newRow("escapes") << application("Name=\\sLead\\tTab\\nLine\\rReturn\\\\Slash\\q\n")
                             << u" Lead\tTab\nLine\rReturn\\Slash\\q"_s << QString() << QString() << QString()
                             << NoSteamGame;
    // The quoted value holds a space yet is one word. Split at that space, "Games" would be taken
    // for the program.
    QTest::newRow("env prefix with a quoted value")
        << application(
               "Name=Game\nExec=env WINEPREFIX=\"/home/u/My Games\" LANG=C /opt/game/Game.x86_64 -f\n")
        << u"Game"_s << QString() << u"Game.x86_64"_s << QString() << NoSteamGame;
    QTest::newRow("/usr/bin/env") << application("Exec=/usr/bin/env GDK_BACKEND=x11 tool\n") << QString()
                                  << QString() << u"tool"_s << QString() << NoSteamGame;
    // With no program after the assignments the result is empty, not "env".
    QTest::newRow("env and nothing after it")
        << application("Exec=env A=b\n") << QString() << QString() << QString() << QString() << NoSteamGame;
    // The file has two backslashes before each inner quote. The string's escapes leave one, and
    // Exec's quoting then turns it and the quote into a plain quote. The folder is cut off last,
    // giving run "fast".
    QTest::newRow("quoted program with a space and an escaped quote")
        << application("Exec=\"/opt/My Game/run \\\\\"fast\\\\\"\" %f\n") << QString() << QString()
        << u"run \"fast\""_s << QString() << NoSteamGame;
    QTest::newRow("steam") << application(
                                  "Name=Dota 2\nExec=steam steam://rungameid/570\nIcon=steam_icon_570\n")
                           << u"Dota 2"_s << u"steam_icon_570"_s << u"steam"_s << QString() << qint64(570);
    // The address is looked for among all the arguments, not just after a program named steam.
    QTest::newRow("steam through flatpak")
        << application("Exec=/usr/bin/flatpak run com.valvesoftware.Steam steam://rungameid/1091500\n")
        << QString() << QString() << u"flatpak"_s << QString() << qint64(1091500);
    // 57a0 is no number as a whole, so it must not be read as 57.
    QTest::newRow("steam with no number") << application("Exec=steam steam://rungameid/57a0\n") << QString()
                                          << QString() << u"steam"_s << QString() << NoSteamGame;
    // Games often keep their entry off the menu; it still names the game.
    QTest::newRow("NoDisplay") << application("Name=Launcher\nNoDisplay=true\nHidden=false\n")
                               << u"Launcher"_s << QString() << QString() << QString() << NoSteamGame;
    // Only the first [Desktop Entry] group counts: Name=Again in the second does not replace
    // Inside, and the action's icon is not taken either.
    QTest::newRow("other groups around it")
        << QByteArray("[Other]\nName=Before\nIcon=before\n[Desktop Entry]\nType=Application\nName=Inside\n"
                      "[Desktop Action new-window]\nName=New Window\nExec=other --new\nIcon=after\n"
                      "[Desktop Entry]\nName=Again\n")
        << u"Inside"_s << QString() << QString() << QString() << NoSteamGame;
    // "[unclosed" is no group header, so it does not end the group and the Name after it is still
    // read.
    QTest::newRow("lines that do not read are left out")
        << application("just words\n=no key\nName\n[unclosed\nName=Kept\n") << u"Kept"_s << QString()
        << QString() << QString() << NoSteamGame;
    QTest::newRow("invalid UTF-8") << application("Name=Caf\xff\xfe\n") << u"Caf\uFFFD\uFFFD"_s << QString()
                                   << QString() << QString() << NoSteamGame;
    // One MiB on a single line is kept whole, and the line after it is still read. The limit on
    // size belongs to the index, not to the parser.
    const QByteArray longName(1 << 20, 'a');
    QTest::newRow("a huge line") << application("Name=" + longName + "\nIcon=after\n")
                                 << QString::fromLatin1(longName) << u"after"_s << QString() << QString()
                                 << NoSteamGame;
}

void DesktopEntryTest::readsTheEntryGroup() {
    QFETCH(QByteArray, text);
    QFETCH(QString, name);
    QFETCH(QString, icon);
    QFETCH(QString, execProgram);
    QFETCH(QString, startupWmClass);
    QFETCH(qint64, steamGameId);

    const std::optional<DesktopEntry> entry = DesktopEntry::parse(text);
    QVERIFY(entry);
    // The text does not say where the file lies, and the id is made from that path, so parse
    // leaves it empty.
    QVERIFY(entry->id.isEmpty());
    QCOMPARE(entry->name, name);
    QCOMPARE(entry->icon, icon);
    QCOMPARE(entry->execProgram, execProgram);
    QCOMPARE(entry->startupWmClass, startupWmClass);
    // Whether there is a number is compared first, so a missing one fails here and is never
    // dereferenced.
    QCOMPARE(entry->steamGameId.has_value(), steamGameId != NoSteamGame);
    if (entry->steamGameId)
        QCOMPARE(qint64(*entry->steamGameId), steamGameId);
}

void DesktopEntryTest::givesNoneForWhatIsNoApplication_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no group") << QByteArray("Type=Application\nName=Loose\n");
    QTest::newRow("only another group") << QByteArray("[Desktop Action x]\nType=Application\nName=X\n");
    QTest::newRow("no type") << QByteArray("[Desktop Entry]\nName=Typeless\n");
    QTest::newRow("a link") << QByteArray("[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org\n");
    // The type must stand in the entry's own group; one in a later group does not make it an
    // application.
    QTest::newRow("type in another group")
        << QByteArray("[Desktop Entry]\nName=X\n[Desktop Action y]\nType=Application\n");
    QTest::newRow("hidden") << application("Name=Removed\nHidden=true\n");
    QTest::newRow("the group's name in another case") << QByteArray("[desktop entry]\nType=Application\n");
}

void DesktopEntryTest::givesNoneForWhatIsNoApplication() {
    QFETCH(QByteArray, text);
    QVERIFY(!DesktopEntry::parse(text));
}

void DesktopEntryTest::survivesGarbage() {
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    QRandomGenerator random(20260101);
    // The loop below sets each of the 262144 bytes, so filling them first would be wasted.
    QByteArray garbage(256 * 1024, Qt::Uninitialized);
    for (char& byte : garbage)
        byte = char(random.bounded(256));
    QVERIFY(!DesktopEntry::parse(garbage));
    // What reads around the garbage is still read, NUL bytes and all.
    const std::optional<DesktopEntry> entry = DesktopEntry::parse(
        garbage + QByteArrayLiteral("\n[Desktop Entry]\nType=Application\nName=Fo\0o\n") + garbage);
    QVERIFY(entry);
    // The length is given because the text holds a NUL, at which fromUtf8 would otherwise stop and
    // yield "Fo".
    QCOMPARE(entry->name, QString::fromUtf8("Fo\0o", 4));
}

void DesktopEntryTest::namesInTheLanguage_data() {
    QTest::addColumn<QString>("languageCode");
    QTest::addColumn<QString>("name");
    QTest::newRow("the country's") << u"zh_CN"_s << u"文件管理"_s;
    // There is no zh_TW name, so the one for zh alone is taken.
    QTest::newRow("the language's") << u"zh_TW"_s << u"文件"_s;
    QTest::newRow("none: untranslated") << u"en_US"_s << u"Files"_s;
    // The entry has pt_BR but no plain pt, so the untranslated name is used.
    QTest::newRow("another country's is not taken") << u"pt_PT"_s << u"Files"_s;
    QTest::newRow("with an encoding") << u"de_DE.UTF-8"_s << u"Dateien"_s;
    // Name[sr] would fit as well, but the one with the modifier is closer and wins.
    QTest::newRow("with a modifier") << u"sr_RS@latin"_s << u"Datoteke"_s;
    QTest::newRow("an empty translation") << u"fr_FR"_s << u"Files"_s;
    QTest::newRow("no language") << QString() << u"Files"_s;
}

void DesktopEntryTest::namesInTheLanguage() {
    QFETCH(QString, languageCode);
    QFETCH(QString, name);
    // Translations stand before and after the plain Name, so the choice cannot rest on their
    // order. The empty French one counts as not given.
    const std::optional<DesktopEntry> entry = DesktopEntry::parse(application(
        "Name[zh_CN]=文件管理\nName[zh]=文件\nName=Files\nName[de]=Dateien\nName[pt_BR]=Arquivos\n"
        "Name[sr]=Датотеке\nName[sr@latin]=Datoteke\nName[fr]=\n"));
    QVERIFY(entry);
    QCOMPARE(entry->nameFor(languageCode), name);
}

QTEST_GUILESS_MAIN(DesktopEntryTest)
#include "desktopentrytest.moc"
