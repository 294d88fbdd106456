/*
 * Runs the X11 foreground watcher against a VirtualDesktop and compares what it reports with the
 * windows the test opened there. A desktop is a local variable of its test, so no server or window
 * carries over from one test to the next. Activations and other changes reach the watcher through
 * the event loop, so those checks retry with the QTRY macros, while the reason for being
 * unavailable can be read as soon as the watcher is constructed. The two table-driven tests need
 * no desktop, and one test hands window ids straight to X11WindowReader to control exactly which
 * windows are read.
 */
#include "session/foreground/linux/x11foregroundwatcher.h"

#include "session/foreground/linux/x11windowreader.h"
#include "virtualdesktop.h"

#include <QSignalSpy>
#include <QTest>

// The watcher on a real X server with a real window manager and real programs' windows.
class X11ForegroundWatcherTest : public QObject {
    Q_OBJECT

private slots:
    void aWindowsPidCountsWhenItRunsHere_data();
    void aWindowsPidCountsWhenItRunsHere();
    void withoutAServerItSaysWhy_data();
    void withoutAServerItSaysWhy();
    void followsTheWindowBroughtToTheFront();
    void takesTheServersPidAndTheUtf8Title();
    void listsEveryProgramWithAWindowOnce();
    void aWindowGoneBeforeItIsReadGivesNoProgram();
    void waitsForAWindowManagerThatReportsTheActiveWindow();
    void aLostServerLeavesItUnavailable();
};

// A pid of 0 means that none is known, both for the server's pid going in and for the result.
void X11ForegroundWatcherTest::aWindowsPidCountsWhenItRunsHere_data() {
    QTest::addColumn<qint64>("serverPid");
    QTest::addColumn<QList<quint32>>("netWmPid");
    QTest::addColumn<QString>("clientMachine");
    QTest::addColumn<qint64>("pid");

    const QList<quint32> written{77};
    // The result is 42 although the window wrote 77 and names another machine: the machine name is
    // weighed only when the server gives no pid.
    QTest::newRow("the server's word first") << qint64(42) << written << QStringLiteral("far") << qint64(42);
    QTest::newRow("this computer") << qint64(0) << written << QStringLiteral("desk") << qint64(77);
    // DESK.example.org has to match desk, so neither letter case nor the domain may decide the
    // comparison.
    QTest::newRow("this computer with its domain, in capitals")
        << qint64(0) << written << QStringLiteral("DESK.example.org") << qint64(77);
    QTest::newRow("no machine written") << qint64(0) << written << QString() << qint64(77);
    QTest::newRow("localhost") << qint64(0) << written << QStringLiteral("localhost") << qint64(77);
    // Process 77 of another computer may be an unrelated process here, so the written pid is
    // dropped and 0 comes out.
    QTest::newRow("another computer (ssh -X)") << qint64(0) << written << QStringLiteral("far") << qint64(0);
    QTest::newRow("no pid at all") << qint64(0) << QList<quint32>() << QStringLiteral("desk") << qint64(0);
}

void X11ForegroundWatcherTest::aWindowsPidCountsWhenItRunsHere() {
    QFETCH(qint64, serverPid);
    QFETCH(QList<quint32>, netWmPid);
    QFETCH(QString, clientMachine);
    QFETCH(qint64, pid);
    // The local machine's name is passed in, so the rows hold whatever the computer running the
    // test is called.
    QCOMPARE(X11WindowReader::pidOf(serverPid, netWmPid, clientMachine, QStringLiteral("desk")), pid);
}

void X11ForegroundWatcherTest::withoutAServerItSaysWhy_data() {
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QString>("reason");
    QTest::newRow("DISPLAY not set") << QByteArray() << QStringLiteral("no X display (DISPLAY is not set)");
    QTest::newRow("no server there") << QByteArray(":65123")
                                     << QStringLiteral("the X server at :65123 cannot be reached");
    // A malformed name gives the same wording as a well-formed one without a server; only an empty
    // name has a reason of its own.
    QTest::newRow("not a display name")
        << QByteArray("nonsense") << QStringLiteral("the X server at nonsense cannot be reached");
}

void X11ForegroundWatcherTest::withoutAServerItSaysWhy() {
    QFETCH(QByteArray, display);
    QFETCH(QString, reason);
    X11ForegroundWatcher watcher(display);
    // No event loop runs between construction and this check, so the constructor itself must have
    // settled the reason.
    QCOMPARE(watcher.unavailableReason(), reason);
    QCOMPARE(watcher.current(), std::nullopt);
    // The query must still be answerable without a connection, and gives an empty list.
    QVERIFY(watcher.programsWithWindows().isEmpty());
}

void X11ForegroundWatcherTest::followsTheWindowBroughtToTheFront() {
    VirtualDesktop desktop;
    // A skip or failure raised inside a helper leaves only that helper, so the test has to return
    // by itself.
    if (!desktop.startForTest())
        return;
    struct Shown {
        QString instance;
        QString title;
        QProcess* process;
        xcb_window_t window;
    };
    QList<Shown> shown;
    for (const QString& name :
         {QStringLiteral("krvalpha"), QStringLiteral("krvbeta"), QStringLiteral("krvgamma")}) {
        const QString title = name + QStringLiteral(" window");
        QProcess* process = desktop.showMessage(name, title);
        // The window id is needed later for activate(), and the process for its pid, so both are
        // kept per name.
        const std::optional<xcb_window_t> window = desktop.waitForWindow(name);
        QVERIFY2(window, qPrintable(name));
        shown.append({name, title, process, *window});
    }

    X11ForegroundWatcher watcher(desktop.display());
    QCOMPARE(watcher.unavailableReason(), QString());
    // The spy is attached after the watcher has started, so it counts only what is emitted from
    // here on.
    QSignalSpy changed(&watcher, &ForegroundWatcher::changed);
    // Back to the first at the end: a window seen before is followed again.
    for (const Shown& each : {shown[0], shown[1], shown[2], shown[0]}) {
        // Cleared before each activation, so that a signal from the previous round cannot satisfy
        // the check below.
        changed.clear();
        desktop.activate(each.window);
        // Until a program is known, the default ForegroundProgram stands in with an empty
        // instance, which matches no name, so the retry goes on instead of reading an empty
        // optional.
        QTRY_COMPARE(watcher.current().value_or(ForegroundProgram()).windowInstance, each.instance);
        QVERIFY(!changed.isEmpty());
        const ForegroundProgram expected{
            .pid = each.process->processId(),
            .comm = QStringLiteral("xmessage"),
            .executable = QStringLiteral("xmessage"),
            .windowClass = QStringLiteral("Xmessage"),
            .windowInstance = each.instance,
            .title = each.title,
        };
        // The whole record is compared at once after the instance matched: pid, class and title
        // must change together with it, not trail behind from the window before.
        QCOMPARE(*watcher.current(), expected);
    }
}

void X11ForegroundWatcherTest::takesTheServersPidAndTheUtf8Title() {
    VirtualDesktop desktop;
    if (!desktop.startForTest())
        return;
    // The pid the window writes is not there: the X server's word on the process wins. The EWMH title wins
    // over the ICCCM one and is UTF-8.
    const xcb_window_t window =
        desktop.createWindow(QByteArray("krvgame\0KrvGame\0", 16), "Latin-1 title",
                             "Spiel \xe2\x80\x93 \xe6\xb8\xb8\xe6\x88\x8f", 0x3ffffffe);
    // The class is passed with an explicit length of 16 (7 + 1 + 7 + 1), because a plain C string
    // would end at the first null and lose the KrvGame half. This wait looks for the instance, the
    // first half.
    QVERIFY(desktop.waitForWindow(QStringLiteral("krvgame")));
    X11ForegroundWatcher watcher(desktop.display());
    desktop.activate(window);
    QTRY_VERIFY(watcher.current().has_value());
    const ForegroundProgram program = *watcher.current();
    // The test process made this window itself, so its own pid is the right answer and 0x3ffffffe
    // must not appear.
    QCOMPARE(program.pid, QCoreApplication::applicationPid());
    QCOMPARE(program.executable, QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1));
    QCOMPARE(program.windowInstance, QStringLiteral("krvgame"));
    QCOMPARE(program.windowClass, QStringLiteral("KrvGame"));
    // The title was written as UTF-8 bytes, e2 80 93 for the dash, and must come back as the
    // single character U+2013.
    QCOMPARE(program.title, QStringLiteral("Spiel \u2013 \u6e38\u620f"));
}

void X11ForegroundWatcherTest::listsEveryProgramWithAWindowOnce() {
    VirtualDesktop desktop;
    if (!desktop.startForTest())
        return;
    QList<ForegroundProgram> expected;
    for (const QString& name : {QStringLiteral("krvalpha"), QStringLiteral("krvbeta")}) {
        QProcess* process = desktop.showMessage(name, name);
        QVERIFY(desktop.waitForWindow(name));
        // The title equals the name here, which is why name fills both of the last two fields.
        expected.append({process->processId(), QStringLiteral("xmessage"), QStringLiteral("xmessage"),
                         QStringLiteral("Xmessage"), name, name});
    }
    // Two windows of one program, differing only in their titles, are one program to link.
    for (const QByteArray& title : {QByteArray("first"), QByteArray("second")})
        desktop.createWindow(QByteArray("krvtwice\0KrvTwice\0", 18), title, {}, std::nullopt);
    QVERIFY(desktop.waitForWindow(QStringLiteral("krvtwice")));

    X11ForegroundWatcher watcher(desktop.display());
    // Four windows must give three programs: two xmessage processes, told apart by pid and
    // instance, and one entry for both krvtwice windows.
    QTRY_COMPARE(watcher.programsWithWindows().size(), 3);
    const QList<ForegroundProgram> programs = watcher.programsWithWindows();
    // The order counts too: the programs are expected in the order their windows were opened.
    QCOMPARE(programs.mid(0, 2), expected);
    QCOMPARE(programs[2].windowInstance, QStringLiteral("krvtwice"));
    // Of the two merged windows, the first one supplies the title.
    QCOMPARE(programs[2].title, QStringLiteral("first"));
}

void X11ForegroundWatcherTest::aWindowGoneBeforeItIsReadGivesNoProgram() {
    VirtualDesktop desktop;
    if (!desktop.startForTest(false))
        return;
    const xcb_window_t kept =
        desktop.createWindow(QByteArray("krvkept\0Krv\0", 12), "kept", {}, std::nullopt);
    const xcb_window_t gone =
        desktop.createWindow(QByteArray("krvgone\0Krv\0", 12), "gone", {}, std::nullopt);
    desktop.destroy(gone);

    const X11WindowReader reader(desktop.connection(), desktop.root(), desktop.atoms(), ProcReader());
    QCOMPARE(reader.program(gone), std::nullopt);
    // The destroyed window stands before and after the living one, so a failed read must neither
    // end the list early nor add an empty entry.
    const QList<ForegroundProgram> programs = reader.programs({gone, kept, gone});
    QCOMPARE(programs.size(), 1);
    QCOMPARE(programs[0].windowInstance, QStringLiteral("krvkept"));
    // Asking about a destroyed window yields an X error for that request, which must leave the
    // connection itself usable.
    QVERIFY(!xcb_connection_has_error(desktop.connection()));
}

void X11ForegroundWatcherTest::waitsForAWindowManagerThatReportsTheActiveWindow() {
    VirtualDesktop desktop;
    if (!desktop.startForTest(false))
        return;
    // Passing false above left the desktop without a window manager, so the watcher starts on a
    // reachable server that cannot yet name an active window.
    X11ForegroundWatcher watcher(desktop.display());
    QCOMPARE(watcher.unavailableReason(),
             QStringLiteral("the window manager does not report the active window (_NET_ACTIVE_WINDOW)"));

    // A session may start the program before its window manager.
    QSignalSpy changed(&watcher, &ForegroundWatcher::changed);
    QVERIFY(desktop.startWindowManager());
    QTRY_COMPARE(watcher.unavailableReason(), QString());
    // Becoming available must be announced by the signal, since a listener would otherwise keep
    // showing the old reason.
    QVERIFY(!changed.isEmpty());
    desktop.showMessage(QStringLiteral("krvlate"), QStringLiteral("late"));
    const std::optional<xcb_window_t> window = desktop.waitForWindow(QStringLiteral("krvlate"));
    QVERIFY(window);
    desktop.activate(*window);
    // The same watcher has to follow windows from now on, without being constructed again.
    QTRY_COMPARE(watcher.current().value_or(ForegroundProgram()).windowInstance, QStringLiteral("krvlate"));
}

void X11ForegroundWatcherTest::aLostServerLeavesItUnavailable() {
    VirtualDesktop desktop;
    if (!desktop.startForTest())
        return;
    desktop.showMessage(QStringLiteral("krvalpha"), QStringLiteral("alpha"));
    const std::optional<xcb_window_t> window = desktop.waitForWindow(QStringLiteral("krvalpha"));
    QVERIFY(window);
    X11ForegroundWatcher watcher(desktop.display());
    desktop.activate(*window);
    // A program must be known before the server goes, or the empty result at the end would prove
    // nothing.
    QTRY_VERIFY(watcher.current().has_value());

    const QString reason = QStringLiteral("the connection to the X server at %1 was lost")
                               .arg(QString::fromLatin1(desktop.display()));
    // Said once: a closed connection must not be reported, or read, again and again.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(reason));
    // ignoreMessage() above uses up one matching warning, so a second copy, or a different
    // warning, fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QSignalSpy changed(&watcher, &ForegroundWatcher::changed);
    desktop.killServer();
    QTRY_COMPARE(watcher.unavailableReason(), reason);
    // The size is compared exactly: one loss gives one signal.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(watcher.current(), std::nullopt);
    QVERIFY(watcher.programsWithWindows().isEmpty());
}

// The guiless main creates a QCoreApplication, enough for the event loop and the application's pid
// and path, so the test process needs no display of its own.
QTEST_GUILESS_MAIN(X11ForegroundWatcherTest)
#include "x11foregroundwatchertest.moc"
