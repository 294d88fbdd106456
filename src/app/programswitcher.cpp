/*
 * Loads into each open mouse the profile that suits the program in front, and steps back when the
 * user picks one. Front changes pass through a settle timer to follow(), where ProfileFollow
 * decides and load() activates. m_active holds the last seen profile mark of each open device, so
 * a mark that moves outside a load counts as the user's choice. The follow state is cached in
 * m_states and its text kept in the settings per device.
 */
#include "app/programswitcher.h"

#include "app/traymice.h"
#include "session/foreground/foregroundwatcher.h"
#include "session/settingsstore.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <algorithm>

namespace {

// Only the mark counts: a list with none marked reads as its first, but nothing was chosen then.
QString markedActiveId(const QList<ProfileRecord>& profiles) {
    const auto active = std::find_if(profiles.begin(), profiles.end(),
                                     [](const ProfileRecord& profile) { return profile.active; });
    return active == profiles.end() ? QString() : active->id;
}

} // namespace

QString ProgramSwitcher::stateKey(const QString& device) {
    return QStringLiteral("profile_follow_") + device;
}

ProgramSwitcher::ProgramSwitcher(ForegroundWatcher& watcher, TrayMice& mice, SettingsStore& settings,
                                 QObject* parent)
    : QObject(parent), m_watcher(watcher), m_mice(mice), m_settings(settings), m_settle(new QTimer(this)) {
    m_settle->setObjectName(SettleTimerName);
    m_settle->setSingleShot(true);
    m_settle->setInterval(SettleTime);
    // Each change restarts the timer, so quick switching through several windows leads to one
    // followFront(), SettleTime after the last change.
    connect(&m_watcher, &ForegroundWatcher::changed, m_settle, qOverload<>(&QTimer::start));
    connect(m_settle, &QTimer::timeout, this, &ProgramSwitcher::followFront);
    connect(&m_mice, &TrayMice::changed, this, &ProgramSwitcher::followArrivals);
    connect(&m_mice, &TrayMice::profilesChanged, this, &ProgramSwitcher::takeProfileChange);
    // Takes in mice that were open before the connections were made.
    followArrivals();
}

void ProgramSwitcher::followFront() {
    for (const TrayMouse& mouse : m_mice.mice())
        follow(mouse.device);
    emit frontFollowed();
}

void ProgramSwitcher::followArrivals() {
    // Devices whose profiles can be read now. One missing from m_active has just arrived; one in
    // m_active but not here has gone.
    QSet<QString> open;
    for (const TrayMouse& mouse : m_mice.mice()) {
        const std::optional<QList<ProfileRecord>> profiles = m_mice.storedProfiles(mouse.device);
        if (!profiles)
            continue;
        open.insert(mouse.device);
        if (m_active.contains(mouse.device))
            continue;
        m_active.insert(mouse.device, markedActiveId(*profiles));
        keep(mouse.device, ProfileFollow::arrived(state(mouse.device)));
        // While the front is still moving, its settling takes the newcomer along.
        if (!m_settle->isActive())
            follow(mouse.device);
    }
    // Forgetting a device that left makes its return count as an arrival again.
    m_active.removeIf([&open](const auto& entry) { return !open.contains(entry.key()); });
}

void ProgramSwitcher::follow(const QString& device) {
    const std::optional<QList<ProfileRecord>> profiles = m_mice.storedProfiles(device);
    if (!profiles)
        return;
    // One load at a time per device. Changes during it leave a single note, and load() then
    // follows whatever is in front at that moment, not every stop between.
    if (m_loading.contains(device)) {
        m_refollow.insert(device);
        return;
    }
    const ProfileFollow::Step step =
        ProfileFollow::frontSettled(state(device), m_watcher.current(), *profiles);
    // Kept before the load begins, because a failure builds its own state on this one.
    keep(device, step.next);
    if (step.load)
        load(device, *step.load);
}

void ProgramSwitcher::takeProfileChange(const QString& device) {
    if (!m_active.contains(device) || m_loading.contains(device))
        return;
    const std::optional<QList<ProfileRecord>> profiles = m_mice.storedProfiles(device);
    if (!profiles)
        return;
    const QString active = markedActiveId(*profiles);
    // Profile lists also change without a new choice. If the mark stays on "a", nothing happens;
    // if it moves from "a" to "b", the user chose.
    if (active == m_active.value(device))
        return;
    m_active.insert(device, active);
    keep(device, ProfileFollow::userChose(state(device)));
}

// Device and profile are taken by value, as the caller's references may be gone when the coroutine
// resumes. The switcher may be gone too, hence the guarded pointer.
QCoro::Task<void> ProgramSwitcher::load(QString device, RecordRef profile) {
    const QPointer<ProgramSwitcher> self(this);
    m_loading.insert(device);
    const Outcome failure = co_await m_mice.activate(device, profile);
    if (!self)
        co_return;
    // Cleared before the follow() at the end, which would otherwise only note the device again.
    m_loading.remove(device);
    // The mark our load set (or kept) is no choice of the user's.
    if (const std::optional<QList<ProfileRecord>> profiles = m_mice.storedProfiles(device);
        profiles && m_active.contains(device))
        m_active.insert(device, markedActiveId(*profiles));
    if (failure) {
        keep(device, ProfileFollow::loadFailed(state(device)));
        emit switchFailed(device, profile.name, failure->key);
    }
    if (m_refollow.remove(device))
        follow(device);
}

// Reads the settings once per device, then answers from the cache.
ProfileFollow::State ProgramSwitcher::state(const QString& device) {
    const auto held = m_states.constFind(device);
    if (held != m_states.constEnd())
        return *held;
    const ProfileFollow::State stored = ProfileFollow::State::fromText(m_settings.get(stateKey(device)));
    m_states.insert(device, stored);
    return stored;
}

void ProgramSwitcher::keep(const QString& device, const ProfileFollow::State& state) {
    const ProfileFollow::State before = this->state(device);
    if (state == before)
        return;
    m_states.insert(device, state);
    // A state can differ in memory while its text is the same; the settings are then left alone,
    // but listeners still hear of the change.
    if (state.text() != before.text())
        m_settings.set(stateKey(device), state.text());
    emit followChanged();
}

bool ProgramSwitcher::choseAutomatically(const QString& device) {
    const std::optional<QList<ProfileRecord>> profiles = m_mice.storedProfiles(device);
    // False also when the device's profiles cannot be read.
    return profiles && state(device).broughtIn(markedActiveId(*profiles));
}
