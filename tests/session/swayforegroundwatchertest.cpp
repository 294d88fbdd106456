/*
 * Checks what the watcher reports as the front window, the window list and its own state, against
 * a live compositor and against a fake socket. The live tests follow one path: VirtualSway starts
 * sway, foot windows open in a chosen order, the watcher connects, and the QTRY macros run the
 * event loop until its answers match what footWindow predicts. Where a change is expected, a
 * QSignalSpy can confirm that the signal came too. FakeSway serves malformed or refusing answers,
 * after which the watcher must hold a reason, no current program and an empty list. The live tests
 * share no compositor; each builds its own.
 */
#include "session/foreground/linux/swayforegroundwatcher.h"

#include "session/foreground/linux/i3ipccodec.h"
#include "session/foreground/linux/x11foregroundwatcher.h"
#include "virtualsway.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <future>
#include <memory>

// The watcher on a real sway (headless, with foot windows), and on a socket that answers garbage.
class SwayForegroundWatcherTest : public QObject {
    Q_OBJECT

private slots:
    void withoutSwayItSaysWhy_data();
    void withoutSwayItSaysWhy();
    void garbageFromTheSocketIsALostConnection_data();
    void garbageFromTheSocketIsALostConnection();
    void followsTheWindowBroughtToTheFront();
    void listsTheWindowsAsTheyComeAndGo();
    void noWindowInFrontIsNoProgram();
    void aLostCompositorLeavesItUnavailable();
    void followsASwayStartedLater();
    void createTakesSwayWhenItAnswers();
};

namespace {

// One connection on a socket of the test's own, answered with these bytes from a thread of its own: the
// watcher waits for its first answer before its constructor returns.
class FakeSway {
public:
    // The thread reads m_path through `this`, so the object has to stay where it is until the
    // thread ends; the unique_ptr member rules out copies.
    FakeSway(QString path, QByteArray answer) : m_path(std::move(path)) {
        std::promise<void> listening;
        // Taken first, because the promise itself moves into the thread's lambda below.
        std::future<void> ready = listening.get_future();
        m_thread.reset(
            QThread::create([this, answer = std::move(answer), listening = std::move(listening)]() mutable {
                // Server and client socket are made and used in this thread only, with blocking
                // waits, so no event loop has to run here.
                QLocalServer server;
                server.listen(m_path);
                // Set after listen() returns, whatever its result: the constructor waits for the
                // socket but cannot hang on a failed listen.
                listening.set_value();
                if (!server.waitForNewConnection(10000))
                    return;
                QLocalSocket* client = server.nextPendingConnection();
                client->write(answer);
                client->waitForBytesWritten(10000);
                // Keeps the connection open, for up to ten seconds, so that the watcher gives up
                // because of the bytes and not because the other end closed.
                client->waitForDisconnected(10000);
            }));
        m_thread->start();
        ready.wait();
    }
    // The thread still uses m_path, and destroying a QThread that runs aborts the program, so its
    // end is awaited here.
    ~FakeSway() { m_thread->wait(); }

private:
    QString m_path;
    std::unique_ptr<QThread> m_thread;
};

// Serves both as the warning expected in the log and as the expected unavailableReason(), so the
// two texts have to be identical.
QString lostReason(const QByteArray& path) {
    return QStringLiteral("the connection to sway's IPC socket at %1 was lost")
        .arg(QString::fromLocal8Bit(path));
}

// Call it while the process runs, since processId() gives 0 once it has ended. A Wayland window
// has one app id, which is expected as both class and instance.
ForegroundProgram footWindow(const QProcess* process, const QString& appId, const QString& title) {
    return ForegroundProgram{
        .pid = process->processId(),
        .comm = QStringLiteral("foot"),
        .executable = QStringLiteral("foot"),
        .windowClass = appId,
        .windowInstance = appId,
        .title = title,
    };
}

} // namespace

void SwayForegroundWatcherTest::withoutSwayItSaysWhy_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("reason");
    QTest::newRow("SWAYSOCK not set")
        << QByteArray() << QStringLiteral("no sway IPC socket (SWAYSOCK is not set)");
    QTest::newRow("no socket there") << QByteArray("/nonexistent/sway.sock")
                                     << QStringLiteral(
                                            "sway's IPC socket at /nonexistent/sway.sock cannot be reached");
    // A path that exists but does not accept connections has to give the same reason as a missing
    // one.
    QTest::newRow("a file, not a socket")
        << QByteArray("/etc/hostname")
        << QStringLiteral("sway's IPC socket at /etc/hostname cannot be reached");
}

void SwayForegroundWatcherTest::withoutSwayItSaysWhy() {
    QFETCH(QByteArray, path);
    QFETCH(QString, reason);
    SwayForegroundWatcher watcher(path);
    QCOMPARE(watcher.unavailableReason(), reason);
    QCOMPARE(watcher.current(), std::nullopt);
    QVERIFY(watcher.programsWithWindows().isEmpty());
}

void SwayForegroundWatcherTest::garbageFromTheSocketIsALostConnection_data() {
    QTest::addColumn<QByteArray>("answer");
    // Put in front of a bad message, this lets the watcher get past its subscription, so that the
    // message after it is what fails.
    const QByteArray subscribed = I3IpcCodec::encode(I3IpcCodec::Subscribe, R"({"success":true})");
    QByteArray huge = I3IpcCodec::encode(I3IpcCodec::GetTree, "{}");
    // An i3 IPC header is the six bytes "i3-ipc", four of length and four of type. Setting bytes 6
    // to 9 to 0xff claims a payload of 4294967295 bytes, in either byte order, while only the two
    // of "{}" follow.
    huge.replace(6, 4, QByteArray(4, '\xff'));
    QTest::newRow("a huge length") << subscribed + huge;
    // "HTTP/1" stands where "i3-ipc" belongs, so the very first header is already wrong.
    QTest::newRow("a wrong magic") << QByteArray("HTTP/1.1 400 Bad Request\r\n\r\n");
    // The cut text is framed as a message of its own, so the header is in order and only parsing
    // the JSON can show the fault.
    QTest::newRow("truncated JSON") << subscribed +
                                           I3IpcCodec::encode(I3IpcCodec::GetTree, R"({"nodes":[{"pid")");
    QTest::newRow("the subscription refused")
        << I3IpcCodec::encode(I3IpcCodec::Subscribe, R"({"success":false})");
}

void SwayForegroundWatcherTest::garbageFromTheSocketIsALostConnection() {
    QFETCH(QByteArray, answer);
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("sway.sock")));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(lostReason(path)));
    // Declared before the watcher, so destroyed after it: the watcher's end closes the connection,
    // which releases the thread that ~FakeSway waits for.
    const FakeSway sway(QString::fromLocal8Bit(path), answer);
    SwayForegroundWatcher watcher(path);
    QTRY_COMPARE(watcher.unavailableReason(), lostReason(path));
    QCOMPARE(watcher.current(), std::nullopt);
    QVERIFY(watcher.programsWithWindows().isEmpty());
}

void SwayForegroundWatcherTest::followsTheWindowBroughtToTheFront() {
    VirtualSway sway;
    // startForTest has already recorded the skip or the failure, so leaving is all that remains.
    if (!sway.startForTest())
        return;
    // openWindow returns only once sway lists the window, which fixes the order: the chat is
    // opened second and starts with the focus.
    QProcess* game = sway.openWindow(QStringLiteral("krvgame"), QStringLiteral("the game"));
    QProcess* chat = sway.openWindow(QStringLiteral("krvchat"), QStringLiteral("the chat"));
    QVERIFY(game && chat);
    const ForegroundProgram gameWindow =
        footWindow(game, QStringLiteral("krvgame"), QStringLiteral("the game"));
    const ForegroundProgram chatWindow =
        footWindow(chat, QStringLiteral("krvchat"), QStringLiteral("the chat"));

    // The window opened last has the focus, which the watcher knows once it is made.
    SwayForegroundWatcher watcher(sway.socketPath());
    QCOMPARE(watcher.unavailableReason(), QString());
    QCOMPARE(watcher.current(), chatWindow);
    QSignalSpy changed(&watcher, &ForegroundWatcher::changed);
    // The chat has the focus at first, so each entry differs from the one before it and every step
    // is a real change.
    for (const ForegroundProgram& each : {gameWindow, chatWindow, gameWindow}) {
        // Without this, a signal from the previous step would satisfy the check below.
        changed.clear();
        QVERIFY(sway.focus(each.windowClass));
        QTRY_COMPARE(watcher.current(), each);
        QVERIFY(!changed.isEmpty());
    }
}

void SwayForegroundWatcherTest::listsTheWindowsAsTheyComeAndGo() {
    VirtualSway sway;
    if (!sway.startForTest())
        return;
    QProcess* game = sway.openWindow(QStringLiteral("krvgame"), QStringLiteral("the game"));
    QVERIFY(game);
    SwayForegroundWatcher watcher(sway.socketPath());
    const ForegroundProgram gameWindow =
        footWindow(game, QStringLiteral("krvgame"), QStringLiteral("the game"));
    QCOMPARE(watcher.programsWithWindows(), QList{gameWindow});

    QProcess* chat = sway.openWindow(QStringLiteral("krvchat"), QStringLiteral("the chat"));
    QVERIFY(chat);
    const ForegroundProgram chatWindow =
        footWindow(chat, QStringLiteral("krvchat"), QStringLiteral("the chat"));
    // The extra parentheses keep the macro from splitting the list at its comma. The order counts
    // as well: the older window comes first.
    QTRY_COMPARE(watcher.programsWithWindows(), (QList{gameWindow, chatWindow}));
    game->kill();
    QTRY_COMPARE(watcher.programsWithWindows(), QList{chatWindow});
}

void SwayForegroundWatcherTest::noWindowInFrontIsNoProgram() {
    VirtualSway sway;
    if (!sway.startForTest())
        return;
    QProcess* game = sway.openWindow(QStringLiteral("krvgame"), QStringLiteral("the game"));
    QVERIFY(game);
    SwayForegroundWatcher watcher(sway.socketPath());
    // A program has to be in front now, or the empty result awaited below would prove nothing.
    QVERIFY(watcher.current());

    // No window event tells the focus went to an empty workspace.
    QSignalSpy changed(&watcher, &ForegroundWatcher::changed);
    QVERIFY(sway.showEmptyWorkspace());
    QTRY_COMPARE(watcher.current(), std::nullopt);
    QVERIFY(!changed.isEmpty());
    QVERIFY(sway.focus(QStringLiteral("krvgame")));
    QTRY_VERIFY(watcher.current());

    // The last window closed leaves the focus on its workspace. A dying terminal may retitle its window
    // first, which is a change of its own.
    changed.clear();
    game->kill();
    QTRY_COMPARE(watcher.current(), std::nullopt);
    QVERIFY(!changed.isEmpty());
    // No window in front is a normal state, not a lost connection, so no reason may appear.
    QCOMPARE(watcher.unavailableReason(), QString());
}

void SwayForegroundWatcherTest::aLostCompositorLeavesItUnavailable() {
    VirtualSway sway;
    if (!sway.startForTest())
        return;
    QVERIFY(sway.openWindow(QStringLiteral("krvgame"), QStringLiteral("the game")));
    SwayForegroundWatcher watcher(sway.socketPath());
    QVERIFY(watcher.current());

    // Said once: a closed connection must not be reported, or read, again and again.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(lostReason(sway.socketPath())));
    // The ignored message above is used up by one warning, so a second copy of it fails the test
    // like any other warning.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QSignalSpy changed(&watcher, &ForegroundWatcher::changed);
    // Only sway dies here; the foot process stays with the VirtualSway object until its
    // destructor. The socket path is built from the folder's name, so it can still be compared
    // afterwards.
    sway.kill();
    QTRY_COMPARE(watcher.unavailableReason(), lostReason(sway.socketPath()));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(watcher.current(), std::nullopt);
    QVERIFY(watcher.programsWithWindows().isEmpty());
}

void SwayForegroundWatcherTest::followsASwayStartedLater() {
    // startForTest would start sway at once, but here the watcher has to exist first, so the check
    // for missing programs is made separately.
    if (const QString missing = VirtualSway::missingProgram(); !missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" is not installed (scripts/install-deps.sh test)")));
    // The constructor only prepares the runtime folder and the configuration; the socket's path is
    // known although nothing listens on it yet.
    VirtualSway sway;
    SwayForegroundWatcher watcher(sway.socketPath());
    QCOMPARE(watcher.unavailableReason(), QStringLiteral("sway's IPC socket at %1 cannot be reached")
                                              .arg(QString::fromLocal8Bit(sway.socketPath())));

    // A session may start the program before its compositor listens.
    QSignalSpy changed(&watcher, &ForegroundWatcher::changed);
    QVERIFY(sway.start());
    QTRY_COMPARE(watcher.unavailableReason(), QString());
    QVERIFY(!changed.isEmpty());
    // Opened after the watcher connected, so it has to arrive as a change and cannot come from the
    // windows found at the start.
    QProcess* game = sway.openWindow(QStringLiteral("krvgame"), QStringLiteral("the game"));
    QVERIFY(game);
    QTRY_COMPARE(watcher.current(), footWindow(game, QStringLiteral("krvgame"), QStringLiteral("the game")));
}

void SwayForegroundWatcherTest::createTakesSwayWhenItAnswers() {
    VirtualSway sway;
    if (!sway.startForTest())
        return;
    const QByteArray saved = qgetenv("SWAYSOCK");
    qputenv("SWAYSOCK", sway.socketPath());
    const std::unique_ptr<ForegroundWatcher> answering = ForegroundWatcher::create();
    qputenv("SWAYSOCK", "/nonexistent/sway.sock");
    const std::unique_ptr<ForegroundWatcher> silent = ForegroundWatcher::create();
    // Written back before the checks, because a failed QVERIFY returns at once and would leave the
    // unreachable path set for whatever runs next.
    qputenv("SWAYSOCK", saved);
    QVERIFY(qobject_cast<SwayForegroundWatcher*>(answering.get()));
    // qobject_cast gives null for a null pointer as well as for another type, so this also checks
    // that create() returned an object.
    QVERIFY(qobject_cast<X11ForegroundWatcher*>(silent.get()));
}

QTEST_GUILESS_MAIN(SwayForegroundWatcherTest)
#include "swayforegroundwatchertest.moc"
