#include "session/foreground/linux/procreader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A folder laid out as /proc for a few processes, each with only the entries the case gives it.
class ProcReaderTest : public QObject {
    Q_OBJECT

private slots:
    void namesAProcessAsTheKernelShowsIt_data();
    void namesAProcessAsTheKernelShowsIt();
    void readsTheRealProcFolder();
};

void ProcReaderTest::namesAProcessAsTheKernelShowsIt_data() {
    QTest::addColumn<QByteArray>("commFile");  // null: no comm entry
    QTest::addColumn<QByteArray>("exeTarget"); // null: no exe link
    QTest::addColumn<qint64>("pid");           // the pid asked for
    QTest::addColumn<QString>("comm");
    QTest::addColumn<QString>("executable");

    QTest::newRow("a plain program") << QByteArray("xmessage\n") << QByteArray("/usr/bin/xmessage")
                                     << qint64(4242) << QStringLiteral("xmessage")
                                     << QStringLiteral("xmessage");
    // The kernel cut the name at 15 characters; the executable keeps its whole name.
    QTest::newRow("comm cut at 15") << QByteArray("TheLongestGame-\n")
                                    << QByteArray("/opt/game/TheLongestGame-Linux64") << qint64(4242)
                                    << QStringLiteral("TheLongestGame-")
                                    << QStringLiteral("TheLongestGame-Linux64");
    // A Wine game: comm is the Windows program's name, the executable the Wine loader.
    QTest::newRow("a Wine game") << QByteArray("Game.exe\n") << QByteArray("/usr/lib/wine/wine64-preloader")
                                 << qint64(4242) << QStringLiteral("Game.exe")
                                 << QStringLiteral("wine64-preloader");
    // Another user's process: comm is readable, the exe link is not.
    QTest::newRow("exe link missing")
        << QByteArray("sshd\n") << QByteArray() << qint64(4242) << QStringLiteral("sshd") << QString();
    QTest::newRow("executable replaced while running")
        << QByteArray("game\n") << QByteArray("/opt/game/game (deleted)") << qint64(4242)
        << QStringLiteral("game") << QStringLiteral("game");
    QTest::newRow("a pid that is gone") << QByteArray("xmessage\n") << QByteArray("/usr/bin/xmessage")
                                        << qint64(4343) << QString() << QString();
    QTest::newRow("pid 0") << QByteArray("swapper\n") << QByteArray("/boot/vmlinuz") << qint64(0) << QString()
                           << QString();
}

void ProcReaderTest::namesAProcessAsTheKernelShowsIt() {
    QFETCH(QByteArray, commFile);
    QFETCH(QByteArray, exeTarget);
    QFETCH(qint64, pid);
    QFETCH(QString, comm);
    QFETCH(QString, executable);

    QTemporaryDir proc;
    for (const QString& process : {QStringLiteral("4242"), QStringLiteral("0")}) {
        const QString folder = proc.filePath(process);
        QVERIFY(QDir().mkpath(folder));
        if (!commFile.isNull()) {
            QFile file(folder + QStringLiteral("/comm"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(commFile);
        }
        // The target need not exist, as an executable deleted while it runs does not.
        if (!exeTarget.isNull())
            QVERIFY(QFile::link(QString::fromUtf8(exeTarget), folder + QStringLiteral("/exe")));
    }

    const ProcReader reader(proc.path());
    QCOMPARE(reader.comm(pid), comm);
    QCOMPARE(reader.executable(pid), executable);
}

void ProcReaderTest::readsTheRealProcFolder() {
    const ProcReader reader;
    const qint64 self = QCoreApplication::applicationPid();
    QCOMPARE(reader.comm(self), QCoreApplication::applicationName().left(15));
    QCOMPARE(reader.executable(self), QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1));
}

QTEST_GUILESS_MAIN(ProcReaderTest)
#include "procreadertest.moc"
