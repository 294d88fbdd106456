// The program's cost while it waits in the tray: started hidden (as the autostart entry starts it) on the
// demo's cabled mouse and receiver, its tray holding a session on each, then left alone for a minute. As the
// program does, it follows the program in front where an X display with a window manager is at hand.
#include "app/application.h"
#include "app/demo/democontrols.h"
#include "app/mainwindow.h"
#include "app/traymice.h"
#include "session/foreground/foregroundwatcher.h"
#include "sim/simulatedhidaccess.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the event loop for the time given.
void runFor(int ms) {
    QTimer::singleShot(ms, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// Prints the process's share of one core and how often its event loop woke while left alone.
void measureIdle(const char* figure, int seconds) {
    int wakeups = 0;
    const QMetaObject::Connection counting = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&wakeups] { ++wakeups; });
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = cpuSeconds();
    runFor(seconds * 1000);
    const double cpu = cpuSeconds() - cpuBefore;
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    QObject::disconnect(counting);
    std::printf("%s idle cpu: %.3f %%\n", figure, 100.0 * cpu / elapsed);
    std::printf("%s wakeups per minute: %.0f\n", figure, double(wakeups) * 60.0 / elapsed);
}

} // namespace

int main(int argc, char* argv[]) {
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // Settings and autostart folder of its own.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", data.path().toUtf8());
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("krv.*.debug=false\nkrv.*.info=false"));
    // The measured span in seconds: a minute unless given.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;

    Application::Options options;
    options.identity = ApplicationIdentity::demo();
    options.identity.instanceKey += QStringLiteral(".bench");
    options.trayAvailable = true;
    options.hidden = true;
    options.hidAccess = [](SettingsStore&) -> std::unique_ptr<HidAccess> { return DemoControls::makeBus(); };
    options.foregroundWatcher = [] { return ForegroundWatcher::create(); };
    Application application(options);
    if (application.start()) {
        std::fputs("the program did not start\n", stderr);
        return 1;
    }
    // Both mice opened and read, then a few seconds for whatever start-up leaves behind.
    runFor(5000);
    if (!application.trayMice() || application.trayMice()->mice().size() != 2) {
        std::fputs("the tray did not open both demo devices\n", stderr);
        return 1;
    }

    measureIdle("hidden window", seconds);

    // The common case: the window was used, then closed into the tray.
    application.mainWindow()->bringToFront();
    runFor(3000);
    application.mainWindow()->window()->close();
    runFor(2000);
    measureIdle("closed window", seconds);
    return 0;
}
