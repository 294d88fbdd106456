#include "virtualsway.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

namespace {

constexpr int StartTimeoutMs = 10000;
// sway refuses to run as root; under root (a container, CI) it runs as nobody.
constexpr uid_t NobodyId = 65534;

bool isRoot() {
    return ::geteuid() == 0;
}

QStringList neededPrograms() {
    QStringList programs{QStringLiteral("sway"), QStringLiteral("swaymsg"), QStringLiteral("foot")};
    if (isRoot())
        programs.append(QStringLiteral("setpriv"));
    return programs;
}

} // namespace

QString VirtualSway::missingProgram() {
    for (const QString& program : neededPrograms()) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            return program;
    }
    return {};
}

VirtualSway::VirtualSway() {
    // Wayland's and sway's sockets live in the runtime folder, which must belong to the compositor's user.
    if (isRoot() && ::chown(QFile::encodeName(m_runtime.path()).constData(), NobodyId, NobodyId) != 0)
        qWarning("cannot hand the runtime folder to nobody");
    QFile config(m_runtime.filePath(QStringLiteral("config")));
    // No bar and no X server: nothing but the test's own windows.
    if (!config.open(QIODevice::WriteOnly) || config.write("xwayland disable\n") < 0)
        qWarning("cannot write sway's configuration");
}

VirtualSway::~VirtualSway() {
    // Windows first, so none of them sees its compositor go.
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
        (*it)->kill();
        (*it)->waitForFinished(StartTimeoutMs);
    }
}

bool VirtualSway::startForTest() {
    if (const QString missing = missingProgram(); !missing.isEmpty()) {
        QTest::qSkip(qPrintable(missing + QStringLiteral(" is not installed (scripts/install-deps.sh test)")),
                     __FILE__, __LINE__);
        return false;
    }
    if (!start()) {
        QTest::qFail("sway did not answer on its IPC socket", __FILE__, __LINE__);
        return false;
    }
    return true;
}

bool VirtualSway::start() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("HOME"), m_runtime.path());
    // sway listens where SWAYSOCK names, so the path is known before it starts.
    environment.insert(QStringLiteral("SWAYSOCK"), QString::fromLocal8Bit(socketPath()));
    const QStringList arguments{QStringLiteral("-c"), m_runtime.filePath(QStringLiteral("config"))};
    m_sway = isRoot() ? run(QStringLiteral("setpriv"),
                            QStringList{QStringLiteral("--reuid=%1").arg(NobodyId),
                                        QStringLiteral("--regid=%1").arg(NobodyId),
                                        QStringLiteral("--clear-groups"), QStringLiteral("sway")} +
                                arguments,
                            environment)
                      : run(QStringLiteral("sway"), arguments, environment);
    // swaymsg fails while nothing listens on the socket.
    return QTest::qWaitFor([this] { return command(QStringLiteral("nop")); }, StartTimeoutMs);
}

void VirtualSway::kill() {
    m_sway->kill();
    m_sway->waitForFinished(StartTimeoutMs);
}

QByteArray VirtualSway::socketPath() const {
    return QFile::encodeName(m_runtime.filePath(QStringLiteral("sway.sock")));
}

QProcess* VirtualSway::openWindow(const QString& appId, const QString& title) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    // The compositor's one Wayland socket in its private runtime folder, named by its lock file.
    QString display =
        QDir(m_runtime.path()).entryList({QStringLiteral("wayland-*.lock")}, QDir::Files).value(0);
    display.chop(int(qstrlen(".lock")));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), display);
    QProcess* window = run(QStringLiteral("foot"),
                           {QStringLiteral("--app-id=") + appId, QStringLiteral("--title=") + title,
                            QStringLiteral("sleep"), QStringLiteral("1000")},
                           environment);
    // A command on a window that sway does not list fails ("No matching node"), and nop changes nothing.
    if (!QTest::qWaitFor([&] { return command(QStringLiteral("[app_id=\"%1\"] nop").arg(appId)); },
                         StartTimeoutMs))
        return nullptr;
    return window;
}

bool VirtualSway::focus(const QString& appId) {
    return command(QStringLiteral("[app_id=\"%1\"] focus").arg(appId));
}

bool VirtualSway::showEmptyWorkspace() {
    return command(QStringLiteral("workspace krvempty"));
}

bool VirtualSway::command(const QString& command) {
    QProcess swaymsg;
    swaymsg.start(QStringLiteral("swaymsg"), {QStringLiteral("-s"), QString::fromLocal8Bit(socketPath()),
                                              QStringLiteral("--"), command});
    return swaymsg.waitForFinished(StartTimeoutMs) && swaymsg.exitStatus() == QProcess::NormalExit &&
           swaymsg.exitCode() == 0;
}

QProcess* VirtualSway::run(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(program, arguments);
    process->waitForStarted(StartTimeoutMs);
    m_processes.push_back(std::move(process));
    return m_processes.back().get();
}
