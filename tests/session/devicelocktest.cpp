#include "session/devicelock.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

class DeviceLockTest : public QObject {
    Q_OBJECT

private slots:
    void aLockHeldElsewhereWaitsAndADeadHolderBlocksNothing();
    void aSecondHolderInTheProcessWaitsForTheFirst();
    void askersInTheProcessHoldItInTheOrderTheyAsked();
    void aLockFileNamingNobodyIsStaleOnceOld_data();
    void aLockFileNamingNobodyIsStaleOnceOld();
    void aFolderThatTakesNoFileStillLetsTheChangeGoAhead();
    void anyIdentityNamesAFileInsideTheFolder();
};

void DeviceLockTest::aLockHeldElsewhereWaitsAndADeadHolderBlocksNothing() {
    QTemporaryDir dir;
    const QString path = DeviceLock::pathFor(QStringLiteral("/sys/devices/hidraw/hidraw3"), dir.path());
    for (int round = 0; round < 3; ++round) {
        QProcess holder;
        holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        holder.start(QStringLiteral(KRV_DEVICE_LOCK_PROBE), {path});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readAll().trimmed(), QByteArray("held"));

        QVERIFY(!QCoro::waitFor(DeviceLock::acquire(path, 150ms)).has_value());

        holder.kill(); // SIGKILL: the holder never unlocks
        QVERIFY(holder.waitForFinished());
        const std::optional<DeviceLock> next = QCoro::waitFor(DeviceLock::acquire(path, 2s));
        QVERIFY(next.has_value());
        QVERIFY(next->isHeld());
    }
    QVERIFY(!QFileInfo::exists(path));
}

void DeviceLockTest::aSecondHolderInTheProcessWaitsForTheFirst() {
    QTemporaryDir dir;
    const QString path = DeviceLock::pathFor(QStringLiteral("simulated:1:a"), dir.path());
    auto first = std::make_unique<std::optional<DeviceLock>>(QCoro::waitFor(DeviceLock::acquire(path)));
    QVERIFY(first->has_value() && (*first)->isHeld());

    bool released = false;
    QTimer::singleShot(100ms, [&] {
        first.reset();
        released = true;
    });
    const std::optional<DeviceLock> second = QCoro::waitFor(DeviceLock::acquire(path, 5s));
    QVERIFY(released);
    QVERIFY(second.has_value() && second->isHeld());
}

void DeviceLockTest::askersInTheProcessHoldItInTheOrderTheyAsked() {
    QTemporaryDir dir;
    const QString path = DeviceLock::pathFor(QStringLiteral("simulated:1:b"), dir.path());
    QList<int> order;
    const auto hold = [&](int asker) -> QCoro::Task<void> {
        const std::optional<DeviceLock> lock = co_await DeviceLock::acquire(path, 5s);
        if (lock && lock->isHeld())
            order << asker;
        // Held across a pause, as a read-modify-write holds it across its exchanges.
        co_await QCoro::sleepFor(std::chrono::milliseconds(5 * (5 - asker)));
    };
    std::vector<QCoro::Task<void>> askers;
    for (int asker = 0; asker < 5; ++asker)
        askers.push_back(hold(asker));
    for (QCoro::Task<void>& asker : askers)
        QCoro::waitFor(std::move(asker));
    QCOMPARE(order, (QList<int>{0, 1, 2, 3, 4}));
    // A waiter that gives up leaves the line: the next one is not held up by it.
    const std::optional<DeviceLock> held = QCoro::waitFor(DeviceLock::acquire(path));
    QVERIFY(!QCoro::waitFor(DeviceLock::acquire(path, 30ms)).has_value());
    QVERIFY(held.has_value());
}

void DeviceLockTest::aLockFileNamingNobodyIsStaleOnceOld_data() {
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("taken");
    // A holder killed between making the file and writing its name into it.
    QTest::newRow("left by a dead holder") << 5 << true;
    // A live holder that has not written its name yet.
    QTest::newRow("just made") << 0 << false;
}

void DeviceLockTest::aLockFileNamingNobodyIsStaleOnceOld() {
    QFETCH(int, ageSeconds);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    const QString path = DeviceLock::pathFor(QStringLiteral("simulated:1:c"), dir.path());
    QFile nameless(path);
    QVERIFY(nameless.open(QIODevice::WriteOnly));
    QVERIFY(nameless.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                 QFileDevice::FileModificationTime));
    nameless.close();

    const std::optional<DeviceLock> lock = QCoro::waitFor(DeviceLock::acquire(path, 200ms));
    QCOMPARE(lock.has_value(), taken);
    if (lock)
        QVERIFY(lock->isHeld());
}

void DeviceLockTest::aFolderThatTakesNoFileStillLetsTheChangeGoAhead() {
    QTemporaryDir dir;
    const QString plainFile = dir.filePath(QStringLiteral("not-a-folder"));
    QFile file(plainFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    const std::optional<DeviceLock> lock =
        QCoro::waitFor(DeviceLock::acquire(DeviceLock::pathFor(QStringLiteral("x"), plainFile), 5s));
    QVERIFY(lock.has_value());
    QVERIFY(!lock->isHeld());
}

void DeviceLockTest::anyIdentityNamesAFileInsideTheFolder() {
    QTemporaryDir dir;
    const QStringList identities{QStringLiteral("../../etc/passwd"), QStringLiteral("a/b\nc\x01"), QString(),
                                 QString(5000, QLatin1Char('x'))};
    QSet<QString> paths;
    for (const QString& identity : identities) {
        const QString path = DeviceLock::pathFor(identity, dir.path());
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(dir.path()).absolutePath());
        QVERIFY(QFileInfo(path).fileName().size() < 64);
        paths.insert(path);
    }
    QCOMPARE(paths.size(), identities.size());
}

QTEST_GUILESS_MAIN(DeviceLockTest)
#include "devicelocktest.moc"
