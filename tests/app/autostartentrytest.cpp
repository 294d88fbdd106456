#include "app/autostartentry.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// The autostart entry that "Start at login" writes and removes: its text, quoted so that an odd path starts
// that program and nothing else, and its file, which never replaces anything but a file.
class AutostartEntryTest : public QObject {
    Q_OBJECT

private slots:
    void content();
    void execLines_data();
    void execLines();
    void enableAndDisable();
    void refusesWhatIsNoFile();
};

void AutostartEntryTest::content() {
    QCOMPARE(AutostartEntry::content(u"/usr/bin/krv512qx"_s, u"KRV512QX\nExec=rm"_s),
             QByteArray("[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=KRV512QX\\nExec=rm\n"
                        "Exec=\"/usr/bin/krv512qx\" --hidden\n"
                        "Terminal=false\n"
                        "X-GNOME-Autostart-enabled=true\n"));
}

void AutostartEntryTest::execLines_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("exec");
    QTest::newRow("spaces") << u"/opt/My Apps/krv512qx"_s
                            << QByteArray(R"(Exec="/opt/My Apps/krv512qx" --hidden)");
    QTest::newRow("a quote") << u"/opt/a\"b"_s << QByteArray(R"(Exec="/opt/a\\"b" --hidden)");
    QTest::newRow("a dollar and a backtick")
        << u"/opt/$HOME`id`"_s << QByteArray(R"(Exec="/opt/\\$HOME\\`id\\`" --hidden)");
    QTest::newRow("a backslash") << u"/opt/a\\b"_s << QByteArray(R"(Exec="/opt/a\\\\b" --hidden)");
    QTest::newRow("a field code") << u"/opt/100%u"_s << QByteArray(R"(Exec="/opt/100%%u" --hidden)");
}

void AutostartEntryTest::execLines() {
    QFETCH(QString, program);
    QFETCH(QByteArray, exec);
    const QList<QByteArray> lines = AutostartEntry::content(program, u"KRV512QX"_s).split('\n');
    QVERIFY2(lines.contains(exec), AutostartEntry::content(program, u"KRV512QX"_s).constData());
}

void AutostartEntryTest::enableAndDisable() {
    QTemporaryDir home;
    const AutostartEntry entry(home.path() + u"/config/autostart"_s, u"krv512qx.desktop"_s);
    QVERIFY(!entry.isEnabled());
    QCOMPARE(entry.disable(), std::nullopt);

    // The folder is made when missing.
    QCOMPARE(entry.enable(u"/usr/bin/krv512qx"_s, u"KRV512QX"_s), std::nullopt);
    QVERIFY(entry.isEnabled());
    QFile written(entry.path());
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), AutostartEntry::content(u"/usr/bin/krv512qx"_s, u"KRV512QX"_s));
    written.close();

    QCOMPARE(entry.disable(), std::nullopt);
    QVERIFY(!entry.isEnabled());
    QVERIFY(!QFile::exists(entry.path()));
    QVERIFY(entry.enable(u"/usr/bin/krv\nx"_s, u"KRV512QX"_s).has_value());
    QVERIFY(!entry.isEnabled());
}

void AutostartEntryTest::refusesWhatIsNoFile() {
    QTemporaryDir home;
    // A folder where the entry would go: neither replaced nor removed.
    const AutostartEntry folder(home.path(), u"taken.desktop"_s);
    QVERIFY(QDir(home.path()).mkdir(u"taken.desktop"_s));
    QVERIFY(folder.enable(u"/usr/bin/krv512qx"_s, u"KRV512QX"_s).has_value());
    QVERIFY(folder.disable().has_value());
    QVERIFY(QFileInfo(folder.path()).isDir());
    // A FIFO: writing would block, removing would take what is not ours.
    const AutostartEntry fifo(home.path(), u"fifo.desktop"_s);
    QCOMPARE(mkfifo(QFile::encodeName(fifo.path()).constData(), 0600), 0);
    QVERIFY(fifo.enable(u"/usr/bin/krv512qx"_s, u"KRV512QX"_s).has_value());
    QVERIFY(fifo.disable().has_value());
    QVERIFY(QFileInfo(fifo.path()).exists());
}

QTEST_GUILESS_MAIN(AutostartEntryTest)
#include "autostartentrytest.moc"
