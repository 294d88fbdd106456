#include "session/device/profileloader.h"

#include "protocol/mouseprotocol.h"
#include "session/device/deviceconnection.h"
#include "session/device/shownrecords.h"
#include "session/profilestore.h"
#include "session/recordidentity.h"
#include "session/rules/editrefusal.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcProfileLoader, "krv.session.load")

ProfileLoader::ProfileLoader(DeviceConnection& connection, ShownRecords& shown, ProfileStore& profiles,
                             QObject* parent)
    : QObject(parent), m_connection(connection), m_shown(shown), m_profiles(profiles) {
    connect(&m_profiles, &ProfileStore::profilesChanged, this, &ProfileLoader::followActiveMark);
}

void ProfileLoader::followActiveMark() {
    if (!m_connection.isOpen() || m_loading > 0 || m_shown.profile().isNull())
        return;
    const QList<ProfileRecord>& profiles = m_profiles.profiles();
    const auto active = std::find_if(profiles.begin(), profiles.end(),
                                     [](const ProfileRecord& record) { return record.active; });
    if (active == profiles.end() || active->id == m_shown.profile().id)
        return;
    m_shown.setProfile(RecordIdentity::refOf(*active));
    m_shown.show(*active);
}

void ProfileLoader::followMouseLevel(const StatusNotice& status) {
    // A profile being loaded writes the whole block after the button was pressed: its level stays.
    if (!m_shown.config() || m_loading > 0)
        return;
    MouseConfig config = *m_shown.config();
    if (status.dpi >= 0 && status.dpi < config.dpi_count)
        config.dpi_index = status.dpi;
    if (MouseConfig::reportRateHz(status.reportRate))
        config.report_rate = status.reportRate;
    if (config == *m_shown.config())
        return;
    m_shown.follow(config);
    m_profiles.updateMouseConfig(m_shown.profile(), config);
}

QCoro::Task<void> ProfileLoader::reloadInterrupted(QPointer<MouseProtocol> mouse) {
    const std::optional<ProfileRecord> active = m_profiles.currentProfile();
    if (!active || mouse != m_connection.mouse())
        co_return;
    qCInfo(lcProfileLoader)
        << "a profile load was interrupted; writing the active profile to the mouse again";
    co_await load(RecordIdentity::refOf(*active));
}

namespace {

Failure notLoaded(Failure::Kind kind, const QString& detail) {
    return {kind, QStringLiteral("profileNotReached"), {}, detail};
}

} // namespace

QCoro::Task<Outcome> ProfileLoader::load(RecordRef profile) {
    const QPointer<ProfileLoader> self(this);
    const std::optional<ProfileRecord> chosen = m_profiles.find(profile);
    if (!chosen)
        co_return failureOf(EditRefusal::NoSuchProfile);
    const RecordRef previous = m_shown.profile();
    const std::optional<MouseConfig> previousConfig = m_shown.config();
    const QList<MouseKey> previousKeys = m_shown.keys();
    m_shown.setProfile(profile);
    m_shown.show(*chosen);
    const QPointer<MouseProtocol> mouse = m_connection.mouse();
    ++m_loading;
    // A profile replaces both blocks whole, so nothing is read first; the lock keeps another program's
    // change from landing between the two writes and the mark.
    const std::optional<DeviceLock> lock = co_await m_connection.lock(mouse);
    if (!self)
        co_return notLoaded(Failure::Kind::DeviceGone, QStringLiteral("the session ended"));
    // The profile as stored now: an edit that waited for the lock, or another program, may have changed it.
    m_profiles.catchUp();
    const std::optional<ProfileRecord> record = m_profiles.find(profile);
    Outcome failure;
    if (!mouse)
        failure = notLoaded(Failure::Kind::DeviceGone, QStringLiteral("no mouse is connected"));
    else if (!lock)
        failure = notLoaded(Failure::Kind::NoAnswer, QStringLiteral("another program kept the mouse busy"));
    else if (!record)
        failure = notLoaded(Failure::Kind::Refused, QStringLiteral("the profile was deleted meanwhile"));
    else {
        if (*record != *chosen && m_shown.profile() == profile)
            m_shown.show(*record);
        m_profiles.setLoadInterrupted(true);
        const bool keysTaken = co_await mouse->setMouseKeys(record->mouseKeys);
        const bool configTaken =
            keysTaken && mouse && co_await mouse->setMouseConfigData(record->defaultConfig);
        if (!self)
            co_return notLoaded(Failure::Kind::DeviceGone, QStringLiteral("the session ended"));
        if (!configTaken)
            failure =
                notLoaded(Failure::Kind::NoAnswer, QStringLiteral("the mouse did not take the profile"));
        else if (!m_profiles.activeProfile(profile))
            failure =
                notLoaded(Failure::Kind::Storage, QStringLiteral("the active mark could not be stored"));
        else
            m_profiles.setLoadInterrupted(false);
    }
    --m_loading;
    // A reload of the profile in use (after an interrupted load) has nothing else to go back to.
    if (failure && m_shown.profile() == profile && previous != profile) {
        m_shown.setProfile(previous);
        if (previousConfig)
            m_shown.replaceConfig(*previousConfig);
        m_shown.show(previousKeys);
    }
    co_return failure;
}
