#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>
#include <xcb/xcb.h>

class ForegroundWatcher;
class HidDevice;
class ProgramSwitcher;
class QEventLoop;
class QTimer;
class TrayMice;
class VirtualDesktop;

// Times the running program's switches of one mouse's profile to the program in front, from what the
// program does anyway: the watcher's changes, the switcher's settle timer as the event loop delivers its
// timeout, the output reports handed to the mouse, and the active mark in the tray's stored list. Nothing in
// the program is there for it.
class FollowProbe : public QObject {
    Q_OBJECT

public:
    // In milliseconds from the pager's request to bring the window to the front.
    struct Times {
        double frontChanged = 0; // the watcher's first change to the window
        double lastChange = 0;   // its last change before the settle timer ran out, which started it
        double settled = 0;      // the settle timer's timeout
        double firstReport = 0;  // the first output report of the load handed to the mouse
        double marked = 0;       // the profile marked active in the stored list
    };

    // Everything given must outlive the probe; `device` names the mouse to the tray.
    FollowProbe(ForegroundWatcher& watcher, ProgramSwitcher& switcher, TrayMice& mice, HidDevice& mouse,
                QString device);

    // Asks the window manager to bring the window to the front, as a pager does, and waits until the
    // profile `profileId` is marked active and the load has ended; nothing when that did not come within a
    // few seconds, or no load was seen.
    std::optional<Times> bringToFront(VirtualDesktop& desktop, xcb_window_t window, const QString& instance,
                                      const QString& profileId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeChange();
    void takeReport();
    void takeProfiles();
    void finishWhenLoaded();
    double now() const;

    ForegroundWatcher& m_watcher;
    const QTimer* m_settleTimer;
    TrayMice& m_mice;
    QString m_device;

    // The switch under way.
    QEventLoop* m_loop = nullptr;
    std::chrono::steady_clock::time_point m_request;
    QString m_instance;
    QString m_profileId;
    Times m_times;
    bool m_changed = false;
    bool m_settled = false;
    bool m_reported = false;
    bool m_marked = false;
};
