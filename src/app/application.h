#pragma once

#include "session/applicationidentity.h"

#include <QObject>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class ForegroundWatcher;
class GrantChooser;
class HidAccess;
class HidHotplugMonitor;
class HidRegistry;
class LanguageSelection;
class MainWindow;
class ProgramSwitcher;
class QQmlApplicationEngine;
class Router;
class ScreenFactory;
class SettingsAlerts;
class SettingsStore;
class ShellCommands;
class SingleInstanceGuard;
class TrayController;
class TrayIcon;
class TrayMice;

// Puts the program together: the single-instance check, settings, language, the window with its
// screens, and the tray.
class Application : public QObject {
    Q_OBJECT

public:
    struct Options {
        ApplicationIdentity identity = ApplicationIdentity::configurator();
        // Where the platform has no tray, closing the window must end the program: nothing could
        // bring a hidden window back.
        bool trayAvailable = true;
        // The platform's HID devices: hidraw on Linux, the simulated bus for the demo. Its grants may be
        // kept in the settings.
        std::function<std::unique_ptr<HidAccess>(SettingsStore& settings)> hidAccess;
        // Started from the autostart entry: the window stays hidden until the tray or a later start brings
        // it. Without a tray it shows all the same.
        bool hidden = false;
        // The room the screen offers the window; none: the primary screen's available area.
        QSize availableArea{};
        // Which program's window is in front, for the profiles that follow it; none: they do not follow.
        std::function<std::unique_ptr<ForegroundWatcher>()> foregroundWatcher{};
    };

    explicit Application(Options options, QObject* parent = nullptr);
    ~Application() override;

    // Runs the program to its end and returns the exit status.
    int run();

    // Everything run() does before the event loop: an exit status when the program ends at once (a
    // running instance took over, or the setup failed), nothing when it goes on.
    std::optional<int> start();

    MainWindow* mainWindow() const { return m_window.get(); }
    TrayIcon* trayIcon() const { return m_tray.get(); }
    TrayController* trayController() const { return m_trayController.get(); }
    TrayMice* trayMice() const { return m_trayMice.get(); }
    // None while profiles do not follow the program in front.
    ProgramSwitcher* programSwitcher() const { return m_switcher.get(); }
    LanguageSelection* languageSelection() const { return m_language.get(); }
    Router* router() const { return m_router.get(); }
    HidRegistry* hidRegistry() const { return m_registry.get(); }
    HidAccess* hidAccess() const { return m_hidAccess.get(); }
    QQmlApplicationEngine* engine() const { return m_engine.get(); }

    static bool platformHasTray();

private:
    bool setUp(QString& error);
    void setUpDevices();
    void setUpMice();
    void setUpTray();
    void setUpSwitching();
    void startSwitching();

    Options m_options;
    std::unique_ptr<SingleInstanceGuard> m_guard;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<LanguageSelection> m_language;
    std::unique_ptr<HidAccess> m_hidAccess;
    std::unique_ptr<HidRegistry> m_registry;
    std::unique_ptr<HidHotplugMonitor> m_monitor;
    // Answers a request still waiting when it goes, so it goes before the registry.
    std::unique_ptr<GrantChooser> m_chooser;
    std::unique_ptr<TrayIcon> m_tray;
    std::unique_ptr<TrayMice> m_trayMice;
    std::unique_ptr<ForegroundWatcher> m_watcher;
    std::unique_ptr<ProgramSwitcher> m_switcher;
    std::unique_ptr<TrayController> m_trayController;
    std::unique_ptr<ShellCommands> m_shell;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<ScreenFactory> m_screens;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<SettingsAlerts> m_settingsAlerts;
};
