#include "app/singleinstanceguard.h"

#include <QLocalSocket>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(SingleInstanceGuard::Notice)

// Above the kernel's largest possible process id (PID_MAX_LIMIT), so no process can own it.
constexpr qint64 DeadPid = 4194305;

class SingleInstanceGuardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void firstClaimRunsAndReceivesLaterStarts();
    void releasedLockMakesTheNextStartFirst();
    void unreachableHolderLeavesUsAlone();
    void lockOfADeadProcessIsTakenOver();
    void filesLiveInTheUsersRuntimeFolder();
    void withoutAUsableRuntimeFolderFilesStayOutOfTmp_data();
    void withoutAUsableRuntimeFolderFilesStayOutOfTmp();

private:
    QString key() const;
    static SingleInstanceGuard::Notice notice(const QStringList& arguments);

    std::unique_ptr<QTemporaryDir> m_runtime;
};

void SingleInstanceGuardTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
}

void SingleInstanceGuardTest::init() {
    m_runtime = std::make_unique<QTemporaryDir>();
}

QString SingleInstanceGuardTest::key() const {
    return QStringLiteral("com.example.krvtest");
}

SingleInstanceGuard::Notice SingleInstanceGuardTest::notice(const QStringList& arguments) {
    return {QStringLiteral("/home/user/a folder"), arguments, QStringLiteral("token-42")};
}

void SingleInstanceGuardTest::firstClaimRunsAndReceivesLaterStarts() {
    SingleInstanceGuard first(key(), m_runtime->path());
    QCOMPARE(first.claim(notice({})), SingleInstanceGuard::Role::First);
    QSignalSpy later(&first, &SingleInstanceGuard::laterInstanceStarted);

    const QStringList arguments = {QStringLiteral("/usr/bin/krv512qx"), QStringLiteral("--x y"),
                                   QStringLiteral("鼠标"), QString()};
    SingleInstanceGuard second(key(), m_runtime->path());
    QCOMPARE(second.claim(notice(arguments)), SingleInstanceGuard::Role::HandedOver);
    SingleInstanceGuard third(key(), m_runtime->path());
    QCOMPARE(third.claim(notice({})), SingleInstanceGuard::Role::HandedOver);

    QTRY_COMPARE(later.size(), 2);
    const auto received = later[0][0].value<SingleInstanceGuard::Notice>();
    QCOMPARE(received.workingDirectory, QStringLiteral("/home/user/a folder"));
    QCOMPARE(received.arguments, arguments);
    QCOMPARE(received.activationToken, QStringLiteral("token-42"));
    QCOMPARE(later[1][0].value<SingleInstanceGuard::Notice>().arguments, QStringList());
}

void SingleInstanceGuardTest::releasedLockMakesTheNextStartFirst() {
    {
        SingleInstanceGuard earlier(key(), m_runtime->path());
        QCOMPARE(earlier.claim(notice({})), SingleInstanceGuard::Role::First);
    }
    SingleInstanceGuard next(key(), m_runtime->path());
    QCOMPARE(next.claim(notice({})), SingleInstanceGuard::Role::First);
}

void SingleInstanceGuardTest::unreachableHolderLeavesUsAlone() {
    SingleInstanceGuard probe(key(), m_runtime->path());
    QLockFile held(probe.lockPath());
    QVERIFY(held.tryLock(0));

    SingleInstanceGuard guard(key(), m_runtime->path());
    QCOMPARE(guard.claim(notice({})), SingleInstanceGuard::Role::Alone);
    QVERIFY(held.isLocked());
    QVERIFY(!QFile::exists(guard.socketPath()));
}

void SingleInstanceGuardTest::lockOfADeadProcessIsTakenOver() {
    SingleInstanceGuard guard(key(), m_runtime->path());
    QFile lock(guard.lockPath());
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(DeadPid) + "\nkrv512qx\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    lock.close();
    // The dead process's socket file is left behind as well.
    QFile socketLeftOver(guard.socketPath());
    QVERIFY(socketLeftOver.open(QIODevice::WriteOnly));
    socketLeftOver.close();

    QCOMPARE(guard.claim(notice({})), SingleInstanceGuard::Role::First);

    QSignalSpy later(&guard, &SingleInstanceGuard::laterInstanceStarted);
    SingleInstanceGuard second(key(), m_runtime->path());
    QCOMPARE(second.claim(notice({})), SingleInstanceGuard::Role::HandedOver);
    QTRY_COMPARE(later.size(), 1);
}

void SingleInstanceGuardTest::filesLiveInTheUsersRuntimeFolder() {
    qputenv("XDG_RUNTIME_DIR", m_runtime->path().toUtf8());
    SingleInstanceGuard guard(key());
    QCOMPARE(guard.claim(notice({})), SingleInstanceGuard::Role::First);

    for (const QString& path : {guard.socketPath(), guard.lockPath()}) {
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QCOMPARE(QFileInfo(path).absolutePath(), m_runtime->path());
    }
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    QCOMPARE(QFile::permissions(guard.socketPath()) & others, QFileDevice::Permissions());

    QLocalSocket socket;
    socket.connectToServer(guard.socketPath());
    QVERIFY(socket.waitForConnected(1000));
}

void SingleInstanceGuardTest::withoutAUsableRuntimeFolderFilesStayOutOfTmp_data() {
    QTest::addColumn<QString>("runtime"); // below the temporary folder; empty: XDG_RUNTIME_DIR unset
    QTest::addColumn<QFileDevice::Permissions>("permissions");

    const QFileDevice::Permissions open =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
        QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QTest::newRow("unset") << QString() << QFileDevice::Permissions();
    QTest::newRow("readable by others") << "run" << open;
    QTest::newRow("a file") << "file" << QFileDevice::Permissions();
}

void SingleInstanceGuardTest::withoutAUsableRuntimeFolderFilesStayOutOfTmp() {
    QFETCH(QString, runtime);
    QFETCH(QFileDevice::Permissions, permissions);
    if (runtime.isEmpty()) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else {
        const QString path = m_runtime->filePath(runtime);
        if (permissions)
            QVERIFY(QDir().mkdir(path, permissions));
        else
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        qputenv("XDG_RUNTIME_DIR", path.toUtf8());
    }

    SingleInstanceGuard guard(key());
    QCOMPARE(guard.claim(notice({})), SingleInstanceGuard::Role::First);

    const QString folder = QFileInfo(guard.socketPath()).absolutePath();
    QCOMPARE(folder, QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
    QVERIFY2(!folder.startsWith(QDir::tempPath()), qPrintable(folder));
    QCOMPARE(QFileInfo(guard.lockPath()).absolutePath(), folder);
}

QTEST_GUILESS_MAIN(SingleInstanceGuardTest)
#include "singleinstanceguardtest.moc"
