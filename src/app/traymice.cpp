#include "app/traymice.h"

#include "hid/hidaccess.h"
#include "hid/hidregistry.h"
#include "session/batteryreading.h"
#include "session/device/devicesession.h"
#include "session/device/devicestate.h"
#include "session/profilestore.h"
#include "session/recordidentity.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <algorithm>

struct TrayMice::Entry {
    QString device;
    std::unique_ptr<DeviceSession> session;
    bool activating = false;
};

TrayMice::TrayMice(HidRegistry& registry, SettingsStore& settings, Translate translate, QObject* parent)
    : QObject(parent), m_registry(registry), m_settings(settings), m_translate(std::move(translate)) {}

TrayMice::~TrayMice() = default;

void TrayMice::start() {
    connect(&m_registry.access(), &HidAccess::deviceConnected, this, [this] { refresh(); });
    connect(&m_registry.access(), &HidAccess::deviceDisconnected, this, [this] { refresh(); });
    refresh();
}

QList<TrayMouse> TrayMice::mice() const {
    QList<TrayMouse> mice;
    for (const auto& entry : m_entries) {
        const DeviceSession& session = *entry->session;
        TrayMouse mouse;
        mouse.device = entry->device;
        if (session.connection().isOpen()) {
            const BatteryReading reading = BatteryReading::of(session);
            mouse.battery = reading.level;
            mouse.charging = reading.charging;
        }
        for (const ProfileRecord& profile : session.profile()->profiles())
            mouse.profiles << RecordIdentity::refOf(profile);
        mouse.activeProfile = session.profile()->activeIndex();
        mouse.activating = entry->activating;
        mice << mouse;
    }
    return mice;
}

std::optional<QList<ProfileRecord>> TrayMice::storedProfiles(const QString& device) const {
    const Entry* entry = find(device);
    if (!entry || !entry->session->connection().isOpen())
        return std::nullopt;
    return entry->session->profile()->profiles();
}

TrayMice::Entry* TrayMice::find(const QString& device) const {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&device](const auto& entry) { return entry->device == device; });
    return found == m_entries.end() ? nullptr : found->get();
}

QCoro::Task<void> TrayMice::refresh() {
    // Arrivals and removals come in bursts (a receiver is several interfaces): one listing at a time, and
    // one more after it when something happened meanwhile.
    if (m_refreshing) {
        m_refreshAgain = true;
        co_return;
    }
    const QPointer<TrayMice> self(this);
    m_refreshing = true;
    do {
        m_refreshAgain = false;
        const QList<HidFilter> filters{HidRegistry::CommandInterface};
        const QList<HidDeviceEntry> listed = co_await m_registry.devices(false, filters);
        if (!self)
            co_return;
        QStringList present;
        for (const HidDeviceEntry& entry : listed)
            present << entry.productName;
        const auto gone = std::remove_if(m_entries.begin(), m_entries.end(), [&present](const auto& entry) {
            return !present.contains(entry->device);
        });
        const bool dropped = gone != m_entries.end();
        m_entries.erase(gone, m_entries.end());
        if (dropped)
            emit changed();
        for (const QString& device : present) {
            if (find(device))
                continue;
            co_await open(device);
            if (!self)
                co_return;
        }
    } while (m_refreshAgain);
    m_refreshing = false;
    emit changed();
}

QCoro::Task<void> TrayMice::open(QString device) {
    const QPointer<TrayMice> self(this);
    auto owned = std::make_unique<Entry>();
    owned->device = device;
    owned->session = std::make_unique<DeviceSession>(m_registry, m_settings, m_translate);
    Entry* entry = owned.get();
    DeviceSession* session = entry->session.get();
    m_entries.push_back(std::move(owned));
    connect(&session->state(), &DeviceState::batteryChanged, this,
            [this, entry] { takeBatteryReading(*entry); });
    connect(session->profile(), &ProfileStore::profilesChanged, this, [this, device] {
        emit profilesChanged(device);
        emit changed();
    });
    const QPointer<DeviceSession> alive(session);
    const QList<HidFilter> filters{HidRegistry::CommandInterface};
    co_await session->connectMouse(filters, device);
    if (!self || !alive)
        co_return;
    takeBatteryReading(*entry);
}

void TrayMice::takeBatteryReading(Entry& entry) {
    const DeviceSession& session = *entry.session;
    if (session.connection().isOpen()) {
        const BatteryInfo reading{session.state().battery(), session.state().chargeFlag()};
        if (const std::optional<BatteryWarning> warning = m_warnings[entry.device].take(reading))
            emit batteryWarning(entry.device, *warning);
    }
    emit changed();
}

QCoro::Task<Outcome> TrayMice::activate(QString device, RecordRef profile) {
    Entry* entry = find(device);
    if (!entry || entry->activating)
        co_return std::nullopt;
    const QPointer<DeviceSession> session(entry->session.get());
    entry->activating = true;
    emit changed();
    const Outcome failure = co_await ProfileActions::activate(*session, profile);
    // The device may have gone meanwhile, and its entry with it.
    if (session && (entry = find(device)) && entry->session.get() == session) {
        entry->activating = false;
        emit changed();
    }
    co_return failure;
}
