#include "app/application.h"
#include "cli/configuratorusage.h"
#include "hid/monotonicclock.h"
#include "session/foreground/foregroundwatcher.h"
#include "session/settingsstore.h"

#include <QApplication>

#include <cstdio>

#ifdef KRV_DEMO
#include "app/demo/democontrols.h"
#include "app/mainwindow.h"
#include "sim/simulatedhidaccess.h"

#include <QQmlApplicationEngine>

#include <optional>
#else
#include "hid/linux/grantstore.h"
#include "hid/linux/hidrawaccess.h"
#include "hid/linux/udevhidrawenumerator.h"
#endif

namespace {

#ifndef KRV_DEMO
bool asksForHelp(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == ConfiguratorUsage::HelpOption)
            return true;
    }
    return false;
}

std::unique_ptr<HidAccess> hidrawAccess(SettingsStore& settings) {
    const QString key = GrantStore::SettingsKey;
    auto grants = std::make_unique<GrantStore>(GrantStore::Persistence{
        [&settings, key] { return settings.get(key).value_or(QString()); },
        [&settings, key](const QString& text) { settings.set(key, text); },
    });
    return std::make_unique<HidrawAccess>(std::make_unique<UdevHidrawEnumerator>(), MonotonicClock::system(),
                                          std::move(grants));
}
#endif

} // namespace

int main(int argc, char* argv[]) {
#ifndef KRV_DEMO
    // Answered before the application starts, as the help needs no display.
    if (asksForHelp(argc, argv)) {
        std::fputs(ConfiguratorUsage::help().toLocal8Bit().constData(), stdout);
        return 0;
    }
#endif
    QApplication app(argc, argv);
    Application::Options options;
    options.trayAvailable = Application::platformHasTray();
    options.hidden = QCoreApplication::arguments().contains(ConfiguratorUsage::HiddenOption);
    options.foregroundWatcher = [] { return ForegroundWatcher::create(); };
#ifdef KRV_DEMO
    // A cabled mouse and a receiver, granted already, and the menu that plugs and unplugs them.
    SimulatedHidAccess* bus = nullptr;
    // Outlives the window, whose menu reads it.
    std::optional<DemoControls> controls;
    options.identity = ApplicationIdentity::demo();
    options.hidAccess = [&bus](SettingsStore&) -> std::unique_ptr<HidAccess> {
        std::unique_ptr<SimulatedHidAccess> access = DemoControls::makeBus();
        bus = access.get();
        return access;
    };
    Application application(options);
    if (const std::optional<int> status = application.start())
        return *status;
    controls.emplace(*bus);
    if (const QString error = controls->showIn(*application.engine(), application.mainWindow()->window());
        !error.isEmpty())
        std::fprintf(stderr, "The demo menu could not be shown: %s\n", qPrintable(error));
    return QCoreApplication::exec();
#else
    options.hidAccess = hidrawAccess;
    return Application(options).run();
#endif
}
