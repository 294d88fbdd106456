#include "session/settingsstore.h"

#include "session/lockfiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

namespace {

struct ProbeResult {
    int exitCode = -1;
    QString output;
};

// Runs the probe program as a separate process on the settings file; -1 when it did not end normally.
ProbeResult runProbe(const QStringList& args) {
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(KRV_SETTINGS_PROBE), args);
    if (!probe.waitForFinished(20000) || probe.exitStatus() != QProcess::NormalExit)
        return {};
    return {probe.exitCode(), QString::fromUtf8(probe.readAllStandardOutput())};
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeContents(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The store's location in a test's folder, and the file of its keys that have no file of their own.
QString settingsIn(const QTemporaryDir& dir) {
    return dir.filePath(QStringLiteral("settings.json"));
}

// Made with its folder, as a test writes it before any store has.
QString mainFileIn(const QTemporaryDir& dir) {
    QDir().mkpath(dir.filePath(QStringLiteral("settings")));
    return dir.filePath(QStringLiteral("settings/settings.json"));
}

QStringList setAsideFiles(const QTemporaryDir& dir) {
    return QDir(dir.filePath(QStringLiteral("settings")))
        .entryList({QStringLiteral("*.unreadable-*")}, QDir::Files);
}

std::optional<QString> text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

std::optional<QString> incremented(const std::optional<QString>& current) {
    return QString::number(current.value_or(QStringLiteral("0")).toInt() + 1);
}

} // namespace

class SettingsStoreTest : public QObject {
    Q_OBJECT

private slots:
    void storesTextsVerbatim_data();
    void storesTextsVerbatim();
    void setReplacesAndRemoveForgets();
    void updateAppliesFunctionToStoredValue();

    void valuesSurviveProcessRestart();
    void concurrentProcessesLoseNoIncrement();
    void aWriterKilledMidWriteLeavesAWholeFileAndNoLock();
    void aLockFileNamingNobodyHoldsNothingUp();
    void updateSeesWhatAnotherStoreWrote();
    void updateReportsKeysOthersChangedMeanwhile();

    void unreadableFileIsSetAside_data();
    void unreadableFileIsSetAside();
    void secondUnreadableFileKeepsFirstAside();
    void emptyFileIsAnEmptyStore_data();
    void emptyFileIsAnEmptyStore();
    void fileTurningUnreadableWhileRunningKeepsValues();
    void fileEmptiedWhileRunningKeepsValues();

    void reportsChangesByOtherPrograms();
    void ownWritesAreNotReported();

    void createsMissingFolderOnWrite();
    void failedWriteKeepsChangesUntilOneSucceeds();
    void replacingKeepsPermissions();
    void onlyRegularFilesAreReadOrReplaced_data();
    void onlyRegularFilesAreReadOrReplaced();
    void linkedFileStaysALink();
    void textKeptAsideIsTold();

    void eachListLivesInAFileOfItsOwn_data();
    void eachListLivesInAFileOfItsOwn();
    void aChangeRewritesOnlyItsOwnFile();
    void removingTheLastKeyOfAFileRemovesTheFile();
    void formerSingleFileIsMovedInOnce();
    void aChangeMetWithTheLockBusyIsWrittenOnceItIsFree();
};

void SettingsStoreTest::storesTextsVerbatim_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("language") << "language"
                              << "en_US";
    QTest::newRow("empty text") << "language"
                                << "";
    QTest::newRow("unicode") << "language" << QString::fromUtf8("简体中文 – Größe 🖱️");
    QTest::newRow("unicode key") << QString::fromUtf8("macro_鼠标 ★") << "[]";
    QTest::newRow("profile list JSON")
        << "nv_mouse_profiles_USB DONGLE"
        << R"([{"name":"Profile 1","dpi":[400,800,1600],"rate":1000,"lod":"1mm"}])";
    QTest::newRow("JSON null") << "macro_KRV512QX"
                               << "null";
    QTest::newRow("quotes, escapes, newlines") << "k"
                                               << "say \"hi\"\\n\n\ttab\r\n\\u0041";
    QTest::newRow("control and NUL characters")
        << "k" << QStringLiteral("a\x01") + QChar(0) + QStringLiteral("b");
    QTest::newRow("delete, slash, outside the basic plane")
        << QString::fromUtf8("k/\x7f") << QString::fromUtf8("\x7f/\U0001F600\U00010348");
    QTest::newRow("an unpaired surrogate") << "k" << QString(QChar(0xDC00)) + QStringLiteral("x");
}

void SettingsStoreTest::storesTextsVerbatim() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    {
        SettingsStore store(settingsIn(dir));
        QCOMPARE(store.get(key), std::nullopt);
        store.set(key, value);
        QCOMPARE(store.get(key), value);
        // Written as QJsonDocument writes the same object, which older versions and other tools read.
        QCOMPARE(contentsOf(store.filePathOf(key)),
                 QJsonDocument(QJsonObject{{key, value}}).toJson(QJsonDocument::Indented));
    }
    SettingsStore reopened(settingsIn(dir));
    QCOMPARE(reopened.get(key), value);
}

void SettingsStoreTest::setReplacesAndRemoveForgets() {
    QTemporaryDir dir;
    SettingsStore store(settingsIn(dir));
    store.set(QStringLiteral("language"), QStringLiteral("zh_CN"));
    store.set(QStringLiteral("macro_X"), QStringLiteral("[]"));
    store.set(QStringLiteral("language"), QStringLiteral("en_US"));
    QCOMPARE(store.get(QStringLiteral("language")), text("en_US"));
    store.set(QStringLiteral("a \"quoted\" key"), QStringLiteral("\\"));
    QCOMPARE(contentsOf(store.filePathOf(QStringLiteral("language"))),
             QJsonDocument(QJsonObject{{QStringLiteral("language"), QStringLiteral("en_US")},
                                       {QStringLiteral("a \"quoted\" key"), QStringLiteral("\\")}})
                 .toJson(QJsonDocument::Indented));

    store.remove(QStringLiteral("language"));
    store.remove(QStringLiteral("never written"));
    QCOMPARE(store.get(QStringLiteral("language")), std::nullopt);
    QCOMPARE(store.get(QStringLiteral("macro_X")), text("[]"));

    SettingsStore reopened(settingsIn(dir));
    QCOMPARE(reopened.get(QStringLiteral("language")), std::nullopt);
    QCOMPARE(reopened.get(QStringLiteral("macro_X")), text("[]"));
}

void SettingsStoreTest::updateAppliesFunctionToStoredValue() {
    QTemporaryDir dir;
    SettingsStore store(settingsIn(dir));
    std::vector<std::optional<QString>> seen;
    const auto recordAndIncrement = [&seen](const std::optional<QString>& current) {
        seen.push_back(current);
        return incremented(current);
    };

    QCOMPARE(store.update(QStringLiteral("n"), recordAndIncrement), text("1"));
    QCOMPARE(store.update(QStringLiteral("n"), recordAndIncrement), text("2"));
    QCOMPARE(seen, (std::vector<std::optional<QString>>{std::nullopt, text("1")}));
    QCOMPARE(store.get(QStringLiteral("n")), text("2"));

    const auto dropped =
        store.update(QStringLiteral("n"), [](const auto&) { return std::optional<QString>(); });
    QCOMPARE(dropped, std::nullopt);
    QCOMPARE(store.get(QStringLiteral("n")), std::nullopt);
    QCOMPARE(SettingsStore(settingsIn(dir)).get(QStringLiteral("n")), std::nullopt);
}

void SettingsStoreTest::valuesSurviveProcessRestart() {
    QTemporaryDir dir;
    const QString file = settingsIn(dir);
    const QString value = QString::fromUtf8(R"([{"name":"Profil «Büro» 办公"}])");

    QCOMPARE(runProbe({file, QStringLiteral("set"), QStringLiteral("profiles"), value}).exitCode, 0);
    const ProbeResult read = runProbe({file, QStringLiteral("get"), QStringLiteral("profiles")});
    QCOMPARE(read.exitCode, 0);
    QCOMPARE(read.output, value);
    QCOMPARE(runProbe({file, QStringLiteral("get"), QStringLiteral("language")}).exitCode, 3);

    {
        SettingsStore store(file);
        QCOMPARE(store.get(QStringLiteral("profiles")), value);
        store.set(QStringLiteral("language"), QStringLiteral("zh_CN"));
    }
    QCOMPARE(runProbe({file, QStringLiteral("get"), QStringLiteral("language")}).output,
             QStringLiteral("zh_CN"));
}

void SettingsStoreTest::concurrentProcessesLoseNoIncrement() {
    QTemporaryDir dir;
    const QStringList args{settingsIn(dir), QStringLiteral("increment"), QStringLiteral("count"),
                           QStringLiteral("200")};
    QProcess first;
    QProcess second;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QStringLiteral(KRV_SETTINGS_PROBE), args);
    second.start(QStringLiteral(KRV_SETTINGS_PROBE), args);
    QVERIFY(first.waitForFinished(30000));
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);

    QCOMPARE(SettingsStore(settingsIn(dir)).get(QStringLiteral("count")), text("400"));
}

// A program killed (SIGKILL) in the middle of its writes leaves the file it wrote last or the one before,
// never a torn one, and no lock that holds up the next program. A large value makes every write long, so that
// most kills land inside one.
void SettingsStoreTest::aWriterKilledMidWriteLeavesAWholeFileAndNoLock() {
    QTemporaryDir dir;
    const QString path = settingsIn(dir);
    const QString ballast(256 * 1024, QLatin1Char('x'));
    SettingsStore(path).set(QStringLiteral("ballast"), ballast);
    const auto storedCount = [&dir] {
        const QJsonDocument document = QJsonDocument::fromJson(contentsOf(mainFileIn(dir)));
        return document.isObject() ? document.object().value(QStringLiteral("count")).toString().toInt() : -1;
    };

    QRandomGenerator random(18);
    int count = 0;
    for (int round = 0; round < 12; ++round) {
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(QStringLiteral(KRV_SETTINGS_PROBE),
                     {path, QStringLiteral("increment"), QStringLiteral("count"), QStringLiteral("1000000")});
        QVERIFY(writer.waitForStarted());
        // Once it writes, a little later.
        QTRY_VERIFY_WITH_TIMEOUT(storedCount() > count, 20000);
        QThread::msleep(random.bounded(1, 40));
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished());

        // Whole: the file reads as JSON, keeps the other value, and counts on from before.
        const int now = storedCount();
        QVERIFY2(now >= count,
                 qPrintable(QStringLiteral("round %1: %2 after %3").arg(round).arg(now).arg(count)));
        count = now;
        QVERIFY(setAsideFiles(dir).isEmpty());
        // The dead writer's lock is no lock: a program that does not wait writes at once.
        SettingsStore next(path, std::chrono::milliseconds(0));
        QCOMPARE(next.get(QStringLiteral("ballast")), std::optional<QString>(ballast));
        next.set(QStringLiteral("after"), QString::number(round));
        QVERIFY2(!next.unsaved(), qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

void SettingsStoreTest::aLockFileNamingNobodyHoldsNothingUp() {
    // What an older version killed between making its lock file and writing its name into it leaves
    // beside its settings file; the file is still moved in, at once.
    QTemporaryDir dir;
    const QString former = settingsIn(dir);
    QVERIFY(writeContents(former, R"({"language": "en_US"})"));
    QFile nameless(former + QStringLiteral(".lock"));
    QVERIFY(nameless.open(QIODevice::WriteOnly));
    QVERIFY(
        nameless.setFileTime(QDateTime::currentDateTime().addSecs(-5), QFileDevice::FileModificationTime));
    nameless.close();

    SettingsStore store(former, std::chrono::milliseconds(0));
    QCOMPARE(store.get(QStringLiteral("language")), text("en_US"));
    QVERIFY(!QFileInfo::exists(former));
}

void SettingsStoreTest::updateSeesWhatAnotherStoreWrote() {
    QTemporaryDir dir;
    SettingsStore a(settingsIn(dir));
    SettingsStore b(settingsIn(dir));
    a.set(QStringLiteral("count"), QStringLiteral("1"));
    b.set(QStringLiteral("count"), QStringLiteral("5"));
    b.set(QStringLiteral("language"), QStringLiteral("en_US"));

    // No event loop ran: a's copy in memory is stale, the file is not.
    QCOMPARE(a.update(QStringLiteral("count"), incremented), text("6"));
    QCOMPARE(a.get(QStringLiteral("language")), text("en_US"));
    QCOMPARE(SettingsStore(settingsIn(dir)).get(QStringLiteral("language")), text("en_US"));
}

void SettingsStoreTest::updateReportsKeysOthersChangedMeanwhile() {
    QTemporaryDir dir;
    SettingsStore a(settingsIn(dir));
    SettingsStore b(settingsIn(dir));
    QSignalSpy changed(&a, &SettingsStore::changedExternally);
    b.set(QStringLiteral("x"), QStringLiteral("from b"));
    b.set(QStringLiteral("y"), QStringLiteral("from b"));

    // a writes before its watcher could tell it about b's writes; the keys b changed are still reported,
    // and the one a overwrote is a's own.
    a.set(QStringLiteral("y"), QStringLiteral("from a"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toStringList(), QStringList{QStringLiteral("x")});
    QCOMPARE(a.get(QStringLiteral("x")), text("from b"));

    QTest::qWait(150);
    QCOMPARE(changed.count(), 1);
}

void SettingsStoreTest::unreadableFileIsSetAside_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QJsonObject>("kept");

    const QJsonObject none;
    const QJsonObject justA{{QStringLiteral("a"), QStringLiteral("x")}};
    QTest::newRow("truncated") << QByteArray(R"({"language": "en_US", )") << none;
    QTest::newRow("not JSON") << QByteArray("\xff\xfe\x00garbage", 10) << none;
    QTest::newRow("array") << QByteArray(R"(["en_US"])") << none;
    QTest::newRow("number member") << QByteArray(R"({"a":"x","b":5})") << justA;
    QTest::newRow("null member") << QByteArray(R"({"b":null,"a":"x"})") << justA;
    QTest::newRow("object member") << QByteArray(R"({"a":"x","b":{"c":"d"}})") << justA;
}

void SettingsStoreTest::unreadableFileIsSetAside() {
    QFETCH(QByteArray, bytes);
    QFETCH(QJsonObject, kept);
    QTemporaryDir dir;
    const QString file = settingsIn(dir);
    const QString mainFile = mainFileIn(dir);
    QVERIFY(writeContents(mainFile, bytes));
    {
        SettingsStore store(file);
        const QString aside = store.setAsidePath();
        QVERIFY(!aside.isEmpty());
        QCOMPARE(QFileInfo(aside).absolutePath(), dir.filePath(QStringLiteral("settings")));
        QCOMPARE(contentsOf(aside), bytes);
        for (auto it = kept.constBegin(); it != kept.constEnd(); ++it)
            QCOMPARE(store.get(it.key()), it->toString());
        QCOMPARE(store.get(QStringLiteral("b")), std::nullopt);
        QCOMPARE(store.get(QStringLiteral("language")), std::nullopt);

        store.set(QStringLiteral("language"), QStringLiteral("zh_CN"));
        QCOMPARE(contentsOf(aside), bytes);
    }
    SettingsStore reopened(file);
    QCOMPARE(reopened.setAsidePath(), QString());
    QCOMPARE(reopened.get(QStringLiteral("language")), text("zh_CN"));
    for (auto it = kept.constBegin(); it != kept.constEnd(); ++it)
        QCOMPARE(reopened.get(it.key()), it->toString());
    QCOMPARE(setAsideFiles(dir).size(), 1);
}

void SettingsStoreTest::secondUnreadableFileKeepsFirstAside() {
    QTemporaryDir dir;
    const QString file = settingsIn(dir);
    const QString mainFile = mainFileIn(dir);
    QVERIFY(writeContents(mainFile, "{first"));
    const QString firstAside = SettingsStore(file).setAsidePath();
    QVERIFY(writeContents(mainFile, "{second"));
    const QString secondAside = SettingsStore(file).setAsidePath();

    QVERIFY(secondAside != firstAside);
    QCOMPARE(contentsOf(firstAside), QByteArray("{first"));
    QCOMPARE(contentsOf(secondAside), QByteArray("{second"));
}

void SettingsStoreTest::emptyFileIsAnEmptyStore_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no bytes") << QByteArray();
    QTest::newRow("white space") << QByteArray(" \n\t\n");
}

void SettingsStoreTest::emptyFileIsAnEmptyStore() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString file = settingsIn(dir);
    const QString mainFile = mainFileIn(dir);
    QVERIFY(writeContents(mainFile, bytes));
    {
        SettingsStore store(file);
        QCOMPARE(store.setAsidePath(), QString());
        QCOMPARE(store.get(QStringLiteral("language")), std::nullopt);
        store.set(QStringLiteral("language"), QStringLiteral("en_US"));
    }
    QCOMPARE(SettingsStore(file).get(QStringLiteral("language")), text("en_US"));
    QCOMPARE(setAsideFiles(dir), QStringList());
}

void SettingsStoreTest::fileTurningUnreadableWhileRunningKeepsValues() {
    QTemporaryDir dir;
    const QString file = settingsIn(dir);
    const QString mainFile = mainFileIn(dir);
    SettingsStore a(file);
    a.set(QStringLiteral("language"), QStringLiteral("en_US"));
    a.set(QStringLiteral("macro_X"), QStringLiteral("[]"));
    QSignalSpy changed(&a, &SettingsStore::changedExternally);

    const QByteArray handEdited(R"({"language": "zh_CN", "b": 5})");
    QVERIFY(writeContents(mainFile, handEdited));
    QTRY_VERIFY(!a.setAsidePath().isEmpty());
    QCOMPARE(contentsOf(a.setAsidePath()), handEdited);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toStringList(), QStringList{QStringLiteral("language")});

    SettingsStore reopened(file);
    QCOMPARE(reopened.get(QStringLiteral("language")), text("zh_CN"));
    QCOMPARE(reopened.get(QStringLiteral("macro_X")), text("[]"));
    QCOMPARE(reopened.get(QStringLiteral("b")), std::nullopt);
}

void SettingsStoreTest::fileEmptiedWhileRunningKeepsValues() {
    QTemporaryDir dir;
    const QString file = settingsIn(dir);
    const QString mainFile = mainFileIn(dir);
    SettingsStore a(file);
    a.set(QStringLiteral("macro_X"), QStringLiteral("[]"));
    QSignalSpy changed(&a, &SettingsStore::changedExternally);

    QVERIFY(writeContents(mainFile, QByteArray()));
    QTest::qWait(150);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(a.get(QStringLiteral("macro_X")), text("[]"));

    a.set(QStringLiteral("language"), QStringLiteral("en_US"));
    SettingsStore reopened(file);
    QCOMPARE(reopened.get(QStringLiteral("macro_X")), text("[]"));
    QCOMPARE(reopened.get(QStringLiteral("language")), text("en_US"));
    QCOMPARE(setAsideFiles(dir), QStringList());
}

void SettingsStoreTest::reportsChangesByOtherPrograms() {
    QTemporaryDir dir;
    const QString file = settingsIn(dir);
    SettingsStore a(file);
    a.set(QStringLiteral("x"), QStringLiteral("old"));
    QSignalSpy changed(&a, &SettingsStore::changedExternally);

    QCOMPARE(runProbe({file, QStringLiteral("set"), QStringLiteral("x"), QStringLiteral("from the probe")})
                 .exitCode,
             0);
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toStringList(), QStringList{QStringLiteral("x")});
    QCOMPARE(a.get(QStringLiteral("x")), text("from the probe"));

    SettingsStore b(file);
    b.remove(QStringLiteral("x"));
    QTRY_COMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toStringList(), QStringList{QStringLiteral("x")});
    QCOMPARE(a.get(QStringLiteral("x")), std::nullopt);
}

void SettingsStoreTest::ownWritesAreNotReported() {
    QTemporaryDir dir;
    SettingsStore a(settingsIn(dir));
    QSignalSpy changed(&a, &SettingsStore::changedExternally);
    a.set(QStringLiteral("x"), QStringLiteral("1"));
    a.update(QStringLiteral("x"), incremented);
    a.set(QStringLiteral("y"), QStringLiteral("1"));
    a.remove(QStringLiteral("y"));
    QTest::qWait(150);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(a.get(QStringLiteral("x")), text("2"));
}

void SettingsStoreTest::createsMissingFolderOnWrite() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("config/KRV512QX"));
    const QString file = folder + QStringLiteral("/settings.json");
    {
        SettingsStore store(file);
        QCOMPARE(store.get(QStringLiteral("language")), std::nullopt);
        store.set(QStringLiteral("language"), QStringLiteral("en_US"));
        QVERIFY(QFileInfo::exists(store.filePathOf(QStringLiteral("language"))));

        // Removed while the program runs: the next write makes it again.
        QVERIFY(QDir(folder).removeRecursively());
        store.set(QStringLiteral("macro_X"), QStringLiteral("[]"));
    }
    SettingsStore reopened(file);
    QCOMPARE(reopened.get(QStringLiteral("macro_X")), text("[]"));
    QCOMPARE(reopened.get(QStringLiteral("language")), std::nullopt);
}

void SettingsStoreTest::failedWriteKeepsChangesUntilOneSucceeds() {
    QTemporaryDir dir;
    const QString file = settingsIn(dir);
    const QString mainFile = mainFileIn(dir);
    SettingsStore store(file);
    store.set(QStringLiteral("language"), QStringLiteral("en_US"));
    // Something takes the file's place: nothing can replace it.
    QVERIFY(QFile::remove(mainFile));
    QVERIFY(QDir().mkdir(mainFile));
    QSignalSpy noticed(&store, &SettingsStore::noticed);

    store.set(QStringLiteral("b"), QStringLiteral("[1]"));
    store.remove(QStringLiteral("language"));
    QCOMPARE(store.unsaved()->reason, QStringLiteral("it is a folder"));
    QCOMPARE(store.get(QStringLiteral("b")), text("[1]"));
    QCOMPARE(store.get(QStringLiteral("language")), std::nullopt);
    QTRY_COMPARE(noticed.count(), 2);
    QCOMPARE(noticed.at(0).at(0).value<SettingsNotice>().kind, SettingsNotice::Kind::FileUnreadable);
    QCOMPARE(noticed.at(1).at(0).value<SettingsNotice>(),
             (SettingsNotice{.kind = SettingsNotice::Kind::WriteFailed,
                             .reason = QStringLiteral("it is a folder"),
                             .file = mainFile}));

    // The next change that can be written takes the earlier ones with it.
    QVERIFY(QDir().rmdir(mainFile));
    store.set(QStringLiteral("y"), QStringLiteral("1"));
    QVERIFY(!store.unsaved());
    QTRY_COMPARE(noticed.count(), 3);
    QCOMPARE(noticed.at(2).at(0).value<SettingsNotice>().kind, SettingsNotice::Kind::WriteRecovered);
    SettingsStore reopened(file);
    QCOMPARE(reopened.get(QStringLiteral("b")), text("[1]"));
    QCOMPARE(reopened.get(QStringLiteral("y")), text("1"));
    QCOMPARE(reopened.get(QStringLiteral("language")), std::nullopt);
}

void SettingsStoreTest::replacingKeepsPermissions() {
    QTemporaryDir dir;
    const QString file = settingsIn(dir);
    const QString mainFile = mainFileIn(dir);
    SettingsStore store(file);
    store.set(QStringLiteral("a"), QStringLiteral("1"));
    const QFile::Permissions ownerOnly =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    QVERIFY(QFile::setPermissions(mainFile, ownerOnly));
    store.set(QStringLiteral("a"), QStringLiteral("2"));
    QCOMPARE(QFileInfo(mainFile).permissions(), ownerOnly);
    QCOMPARE(SettingsStore(file).get(QStringLiteral("a")), text("2"));
}

void SettingsStoreTest::onlyRegularFilesAreReadOrReplaced_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("it is a folder");
    QTest::newRow("FIFO") << QStringLiteral("fifo") << QStringLiteral("it is not a regular file");
}

void SettingsStoreTest::onlyRegularFilesAreReadOrReplaced() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString file = settingsIn(dir);
    const QString mainFile = mainFileIn(dir);
    if (kind == u"folder")
        QVERIFY(QDir().mkdir(mainFile));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(mainFile).constData(), 0600), 0);

    // Opening a FIFO for reading would wait for a writer for ever.
    SettingsStore store(file);
    QCOMPARE(store.notices(),
             (QList<SettingsNotice>{
                 {.kind = SettingsNotice::Kind::FileUnreadable, .reason = reason, .file = mainFile}}));
    store.set(QStringLiteral("a"), QStringLiteral("1"));
    QCOMPARE(store.unsaved()->reason, reason);
    QCOMPARE(store.get(QStringLiteral("a")), text("1"));
    const QFileInfo info(mainFile);
    QVERIFY(!info.isFile());
    QCOMPARE(info.isDir(), kind == u"folder");
    QCOMPARE(setAsideFiles(dir), QStringList());
}

void SettingsStoreTest::linkedFileStaysALink() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString target = dir.filePath(QStringLiteral("real/settings.json"));
    const QString link = mainFileIn(dir);
    QVERIFY(QFile::link(target, link));
    const QByteArray unreadable(R"({"a":"x","b":5})");
    QVERIFY(writeContents(target, unreadable));

    SettingsStore store(settingsIn(dir));
    // Kept beside the target, where the user who made the link keeps the file.
    QCOMPARE(QFileInfo(store.setAsidePath()).absolutePath(), QFileInfo(target).absolutePath());
    QCOMPARE(contentsOf(store.setAsidePath()), unreadable);
    store.set(QStringLiteral("c"), QStringLiteral("y"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    const QJsonObject written = QJsonDocument::fromJson(contentsOf(target)).object();
    QCOMPARE(written, (QJsonObject{{QStringLiteral("a"), QStringLiteral("x")},
                                   {QStringLiteral("c"), QStringLiteral("y")}}));
}

void SettingsStoreTest::textKeptAsideIsTold() {
    QTemporaryDir dir;
    SettingsStore store(settingsIn(dir));
    const QString key =
        store.keepAside(QStringLiteral("macro_X"), QStringLiteral("[{"), QStringLiteral("cut"));
    QCOMPARE(key, QStringLiteral("macro_X.unreadable-1"));
    QCOMPARE(store.get(key), text("[{"));
    QCOMPARE(store.notices(), (QList<SettingsNotice>{{.kind = SettingsNotice::Kind::TextKeptAside,
                                                      .reason = QStringLiteral("cut"),
                                                      .keptAs = key,
                                                      .key = QStringLiteral("macro_X")}}));
}

void SettingsStoreTest::eachListLivesInAFileOfItsOwn_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("language") << "language"
                              << "settings.json";
    QTest::newRow("macro list") << "macro_KRV512QX"
                                << "macros-KRV512QX.json";
    QTest::newRow("profile list") << "nv_mouse_profiles_USB DONGLE"
                                  << "profiles-USB%20DONGLE.json";
    QTest::newRow("load under way") << "profile_load_interrupted_KRV512QX"
                                    << "loading-KRV512QX.json";
    QTest::newRow("a list kept aside") << "macro_KRV512QX.unreadable-2"
                                       << "macros-KRV512QX.json";
    // A product's name comes from the device: it never leaves the folder or hides a file.
    QTest::newRow("path climbing") << "macro_../../evil"
                                   << "macros-%2E%2E%2F%2E%2E%2Fevil.json";
    QTest::newRow("dot") << "nv_mouse_profiles_."
                         << "profiles-%2E.json";
    QTest::newRow("empty name") << "macro_"
                                << "macros-.json";
    QTest::newRow("unicode") << QString::fromUtf8("macro_鼠标") << "macros-%E9%BC%A0%E6%A0%87.json";
}

void SettingsStoreTest::eachListLivesInAFileOfItsOwn() {
    QFETCH(QString, key);
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    {
        SettingsStore store(settingsIn(dir));
        QCOMPARE(store.filePathOf(key), dir.filePath(QStringLiteral("settings/") + fileName));
        store.set(key, QStringLiteral("[]"));
    }
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("settings/") + fileName)).isFile());
    QCOMPARE(SettingsStore(settingsIn(dir)).get(key), text("[]"));
}

void SettingsStoreTest::aChangeRewritesOnlyItsOwnFile() {
    QTemporaryDir dir;
    SettingsStore store(settingsIn(dir));
    store.set(QStringLiteral("macro_X"), QString(96 * 1024, QLatin1Char('m')));
    store.set(QStringLiteral("language"), QStringLiteral("en_US"));
    const QString macros = store.filePathOf(QStringLiteral("macro_X"));
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(macros).constData(), &before), 0);

    store.set(QStringLiteral("nv_mouse_profiles_X"), QStringLiteral("[renamed]"));
    store.set(QStringLiteral("language"), QStringLiteral("zh_CN"));
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(macros).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
}

void SettingsStoreTest::removingTheLastKeyOfAFileRemovesTheFile() {
    QTemporaryDir dir;
    SettingsStore store(settingsIn(dir));
    const QString mark = QStringLiteral("profile_load_interrupted_X");
    store.set(mark, QStringLiteral("1"));
    QVERIFY(QFileInfo::exists(store.filePathOf(mark)));
    QCOMPARE(SettingsStore(settingsIn(dir)).get(mark), text("1"));

    store.remove(mark);
    QVERIFY(!QFileInfo::exists(store.filePathOf(mark)));
    QCOMPARE(SettingsStore(settingsIn(dir)).get(mark), std::nullopt);
    store.set(mark, QStringLiteral("1"));
    QCOMPARE(SettingsStore(settingsIn(dir)).get(mark), text("1"));
}

// Older versions kept every setting in one file where the folder now stands. Its values move in at the first
// start, and it stays as a backup no version reads; a file an older version writes there again later (the
// user went back to it for a while) brings its newer values in the same way.
void SettingsStoreTest::formerSingleFileIsMovedInOnce() {
    QTemporaryDir dir;
    const QString former = settingsIn(dir);
    const QJsonObject values{{QStringLiteral("language"), QStringLiteral("en_US")},
                             {QStringLiteral("nv_mouse_profiles_X"), QStringLiteral(R"([{"name":"a"}])")},
                             {QStringLiteral("macro_X"), QStringLiteral("[]")},
                             {QStringLiteral("profile_load_interrupted_X"), QStringLiteral("1")}};
    const QByteArray formerBytes = QJsonDocument(values).toJson();
    QVERIFY(writeContents(former, formerBytes));
    const QString backup = former + QStringLiteral(".moved-into-folder");
    {
        SettingsStore store(former);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            QCOMPARE(store.get(it.key()), it->toString());
            QVERIFY(QFileInfo::exists(store.filePathOf(it.key())));
        }
        QVERIFY(!QFileInfo::exists(former));
        QCOMPARE(contentsOf(backup), formerBytes);
        store.set(QStringLiteral("language"), QStringLiteral("zh_CN"));
    }
    SettingsStore restarted(former);
    QCOMPARE(restarted.get(QStringLiteral("language")), text("zh_CN"));
    QCOMPARE(contentsOf(backup), formerBytes);

    QVERIFY(writeContents(former, R"({"language": "en_GB"})"));
    SettingsStore afterAnOlderVersion(former);
    QCOMPARE(afterAnOlderVersion.get(QStringLiteral("language")), text("en_GB"));
    QCOMPARE(afterAnOlderVersion.get(QStringLiteral("macro_X")), text("[]"));
    QCOMPARE(contentsOf(backup), formerBytes);
    QCOMPARE(contentsOf(backup + QStringLiteral("-2")), QByteArray(R"({"language": "en_GB"})"));
}

// A screen's store waits only briefly for another program's lock: its change is known at once, kept, and
// written over the file as it stands once the lock is free, another program's change meanwhile included.
void SettingsStoreTest::aChangeMetWithTheLockBusyIsWrittenOnceItIsFree() {
    QTemporaryDir dir;
    SettingsStore store(settingsIn(dir), SettingsStore::InteractiveLockWait);
    store.set(QStringLiteral("other"), QStringLiteral("before"));
    QProcess holder;
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.start(QStringLiteral(KRV_SETTINGS_PROBE), {settingsIn(dir), QStringLiteral("hold")});
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine(), QByteArray("held\n"));

    store.set(QStringLiteral("language"), QStringLiteral("en_US"));
    store.set(QStringLiteral("count"), QStringLiteral("1"));
    QCOMPARE(store.get(QStringLiteral("language")), text("en_US"));
    QVERIFY(store.unsaved());
    QCOMPARE(store.unsaved()->reason, QStringLiteral("another program holds the settings folder's lock"));
    QCOMPARE(SettingsStore(settingsIn(dir), std::chrono::milliseconds(0)).get(QStringLiteral("language")),
             std::nullopt);

    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    // What another program wrote once the holder let go, before this store's retry.
    SettingsStore(settingsIn(dir)).set(QStringLiteral("other"), QStringLiteral("after"));
    QTRY_VERIFY(!store.unsaved());
    SettingsStore reopened(settingsIn(dir));
    QCOMPARE(reopened.get(QStringLiteral("language")), text("en_US"));
    QCOMPARE(reopened.get(QStringLiteral("count")), text("1"));
    QCOMPARE(reopened.get(QStringLiteral("other")), text("after"));
    QTRY_COMPARE(store.get(QStringLiteral("other")), text("after"));
}

QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "settingsstoretest.moc"
