#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

// The scene graph logs under this category when a program builds its first Qt Quick window, which
// makes a window visible in the output of a program run on the offscreen platform.
static const QByteArray WindowMarker = "qt.scenegraph.general";

class SingleInstanceProcessTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void laterStartHandsOverAndEnds();
    void startAfterAKilledInstanceRunsAsFirst();

private:
    QProcess* launch(const QStringList& arguments = {});
    QString socketPath() const;
    bool socketAnswers() const;

    std::unique_ptr<QTemporaryDir> m_home;
    std::vector<std::unique_ptr<QProcess>> m_programs;
};

void SingleInstanceProcessTest::init() {
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // A runtime folder that others may read is refused by Qt.
    const QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const char* folder : {"runtime", "data", "config", "cache"})
        QVERIFY(QDir(m_home->path()).mkdir(QLatin1String(folder), ownerOnly));
}

void SingleInstanceProcessTest::cleanup() {
    for (const auto& program : m_programs) {
        program->kill();
        program->waitForFinished();
    }
    m_programs.clear();
}

QProcess* SingleInstanceProcessTest::launch(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home->filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home->filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home->filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("krv.app.info=true;") +
                                                               QLatin1String(WindowMarker) +
                                                               QStringLiteral("=true"));

    auto& program = m_programs.emplace_back(std::make_unique<QProcess>());
    program->setProcessEnvironment(environment);
    program->setWorkingDirectory(m_home->path());
    program->start(QStringLiteral(KRV_PROGRAM), arguments);
    return program.get();
}

QString SingleInstanceProcessTest::socketPath() const {
    return m_home->filePath(QStringLiteral("runtime/com.administrator.KRV512QX.socket"));
}

bool SingleInstanceProcessTest::socketAnswers() const {
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    return socket.waitForConnected(100);
}

void SingleInstanceProcessTest::laterStartHandsOverAndEnds() {
    QProcess* first = launch();
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(socketAnswers(), 10000);

    QProcess* later = launch({QStringLiteral("--open"), QStringLiteral("two words"), QStringLiteral("鼠标")});
    QVERIFY(later->waitForFinished(5000));
    QCOMPARE(later->exitStatus(), QProcess::NormalExit);
    QCOMPARE(later->exitCode(), 0);
    const QByteArray laterOutput = later->readAllStandardError();
    QVERIFY2(!laterOutput.contains(WindowMarker), laterOutput.constData());

    QByteArray firstOutput;
    QTRY_VERIFY_WITH_TIMEOUT(
        (firstOutput += first->readAllStandardError()).contains("a later start handed over:"), 5000);
    QVERIFY2(firstOutput.contains("\"--open\", \"two words\", \"鼠标\")"), firstOutput.constData());
    QVERIFY2(firstOutput.contains(WindowMarker), firstOutput.constData());
    QCOMPARE(first->state(), QProcess::Running);
}

void SingleInstanceProcessTest::startAfterAKilledInstanceRunsAsFirst() {
    QProcess* killed = launch();
    QVERIFY(killed->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(socketAnswers(), 10000);
    killed->kill();
    QVERIFY(killed->waitForFinished());
    QVERIFY(QFile::exists(socketPath()));
    QVERIFY(!socketAnswers());

    QProcess* next = launch();
    QVERIFY(next->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(socketAnswers(), 10000);
    QCOMPARE(next->state(), QProcess::Running);
    const QByteArray output = next->readAllStandardError();
    QVERIFY2(!output.contains("does not answer"), output.constData());

    next->terminate();
    QVERIFY(next->waitForFinished());
}

QTEST_GUILESS_MAIN(SingleInstanceProcessTest)
#include "singleinstanceprocesstest.moc"
