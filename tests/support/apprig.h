#pragma once

#include <QTemporaryDir>

#include <functional>
#include <memory>

class Application;
class DemoControls;
class DetailViewModel;
class ForegroundWatcher;
class QQuickItem;
class QQuickWindow;
class QString;
class SimulatedHidAccess;

// The program's window on the demo's bus (a cabled mouse and a receiver, granted), started as a user starts
// it but with an instance key, data and runtime folders of its own, and the demo menu when asked for.
class AppRig {
public:
    enum class Menu { Without, Demo };
    // The demo's bus, or an empty one whose devices a test plugs and only the grant chooser grants.
    enum class Bus { Demo, Empty };
    // Whether the program has the tray: without, closing the window ends it.
    enum class Tray { Without, With };

    // watcher: which program's window is in front, as Application::Options takes it; none by default.
    explicit AppRig(Menu menu = Menu::Without, Bus bus = Bus::Demo, Tray tray = Tray::Without,
                    std::function<std::unique_ptr<ForegroundWatcher>()> watcher = {});
    ~AppRig();

    AppRig(const AppRig&) = delete;
    AppRig& operator=(const AppRig&) = delete;

    // Whether the program started and shows its window; a test checks it first.
    bool started() const { return m_started; }
    // Waits until no exchange with the bus is under way, so that the program may go; false when they did
    // not end.
    bool settle() const;

    Application& app() const { return *m_app; }
    SimulatedHidAccess& bus() const { return *m_bus; }
    DemoControls& demo() { return *m_demo; }
    QQuickWindow* window() const;

    // Through the item tree from the root, which also holds the overlay of pop-ups: delegates of a
    // repeater have no object parent to find them by.
    static QQuickItem* findItem(QQuickItem* root, const QString& name);
    QQuickItem* item(const QString& name) const;
    // The item of that name that is shown, not one inside a hidden tab, list or panel; null when none is.
    QQuickItem* shown(const QString& name) const;
    void click(QQuickItem* item) const;
    // Clicks the named item once it has come to rest inside the window, since a screen's parts spring into
    // place when it shows and a click where one has not yet arrived reaches nothing; false when it never
    // came to rest.
    bool clickAtRest(const QString& name) const;
    // Waits until the item keeps its place for a few frames (and, when asked, stands left of the window's
    // right edge); false when it never came to rest.
    bool waitUntilAtRest(const QQuickItem* target, bool insideWindow = false) const;

    // Opens the detail screen of the named device in English, in the active window, and waits until its
    // mouse is read and no exchange is under way; false when it did not come to that.
    bool openDetailInEnglish(const QString& productName);
    // The detail screen's view model while it shows, else nothing.
    DetailViewModel* detail() const;

private:
    QTemporaryDir m_runtime;
    QTemporaryDir m_data;
    SimulatedHidAccess* m_bus = nullptr;
    std::unique_ptr<Application> m_app;
    // The window's menu reads it, so it goes after the program.
    std::unique_ptr<DemoControls> m_demo;
    bool m_started = false;
};
