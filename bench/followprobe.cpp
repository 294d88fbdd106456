/*
 * Times one switch at a time inside a nested event loop, stamping each stage as its signal or
 * event arrives. The stages are taken in order: the change to the wanted window, the settle
 * timeout, the first output report, then the active mark; whatever comes out of turn is dropped.
 * bringToFront clears the flags, makes the request and runs the loop, which finishWhenLoaded
 * leaves once the mark is there and the mouse is no longer activating. A null m_loop means no
 * switch is being timed, and the handlers then do nothing.
 */
#include "followprobe.h"

#include "app/programswitcher.h"
#include "app/traymice.h"
#include "hid/hiddevice.h"
#include "session/foreground/foregroundwatcher.h"
#include "virtualdesktop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace {

// Far beyond a switch's settle time and load, short enough that a switch that never comes ends the run soon.
constexpr std::chrono::seconds SwitchBound{5};

std::optional<QString> markedActiveId(const std::optional<QList<ProfileRecord>>& profiles) {
    if (!profiles)
        return std::nullopt;
    const auto active = std::find_if(profiles->begin(), profiles->end(),
                                     [](const ProfileRecord& profile) { return profile.active; });
    return active == profiles->end() ? std::nullopt : std::optional<QString>(active->id);
}

} // namespace

FollowProbe::FollowProbe(ForegroundWatcher& watcher, ProgramSwitcher& switcher, TrayMice& mice,
                         HidDevice& mouse, QString device)
    : m_watcher(watcher), m_settleTimer(switcher.findChild<QTimer*>(ProgramSwitcher::SettleTimerName)),
      m_mice(mice), m_device(std::move(device)) {
    connect(&m_watcher, &ForegroundWatcher::changed, this, &FollowProbe::takeChange);
    connect(&mouse, &HidDevice::outputReport, this, &FollowProbe::takeReport);
    connect(&m_mice, &TrayMice::profilesChanged, this, [this](const QString& changed) {
        if (changed == m_device)
            takeProfiles();
    });
    // The mark may come before or after the load ends, so the end is tested on this signal as well
    // as in takeProfiles.
    connect(&m_mice, &TrayMice::changed, this, &FollowProbe::finishWhenLoaded);
    // The settle timer's timeout is delivered as a timer event before the timer tells the switcher.
    QCoreApplication::instance()->installEventFilter(this);
}

std::optional<FollowProbe::Times> FollowProbe::bringToFront(VirtualDesktop& desktop, xcb_window_t window,
                                                            const QString& instance,
                                                            const QString& profileId) {
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    m_loop = &loop;
    m_instance = instance;
    m_profileId = profileId;
    m_times = {};
    m_changed = m_settled = m_reported = m_marked = false;
    // The clock starts before the request is made, so the time the request itself takes is counted
    // in every stage.
    m_request = std::chrono::steady_clock::now();
    desktop.activate(window);
    bound.start(SwitchBound);
    loop.exec();
    m_loop = nullptr;
    if (!m_marked)
        return std::nullopt;
    return m_times;
}

bool FollowProbe::eventFilter(QObject* watched, QEvent* event) {
    if (m_loop && m_changed && !m_settled && event->type() == QEvent::Timer && watched == m_settleTimer) {
        m_times.settled = now();
        m_settled = true;
    }
    // False passes the event on, so the timer still fires and the switch goes ahead as it would
    // without the probe.
    return false;
}

void FollowProbe::takeChange() {
    if (!m_loop || m_settled)
        return;
    // Overwritten by each change until the settle timeout: changes to the window at 3 ms and 40 ms
    // leave frontChanged at 3 and lastChange at 40.
    m_times.lastChange = now();
    if (!m_changed && m_watcher.current().value_or(ForegroundProgram()).windowInstance == m_instance) {
        m_times.frontChanged = m_times.lastChange;
        m_changed = true;
    }
}

void FollowProbe::takeReport() {
    if (!m_loop || !m_settled || m_reported)
        return;
    m_times.firstReport = now();
    m_reported = true;
}

void FollowProbe::takeProfiles() {
    // An unreadable list or one without an active profile gives an empty optional, which never
    // equals an id.
    if (!m_loop || !m_reported || m_marked || markedActiveId(m_mice.storedProfiles(m_device)) != m_profileId)
        return;
    m_times.marked = now();
    m_marked = true;
    finishWhenLoaded();
}

void FollowProbe::finishWhenLoaded() {
    if (!m_loop || !m_marked)
        return;
    const QList<TrayMouse> mice = m_mice.mice();
    const bool loading = std::any_of(mice.begin(), mice.end(), [this](const TrayMouse& mouse) {
        return mouse.device == m_device && mouse.activating;
    });
    if (!loading)
        m_loop->quit();
}

double FollowProbe::now() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_request).count();
}
