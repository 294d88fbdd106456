#pragma once

#include "keys/translate.h"
#include "session/profileactions.h"
#include "session/profilerecord.h"
#include "session/rules/batterywarnings.h"

#include <QCoro/QCoroFwd>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class DeviceSession;
class HidDevice;
class HidRegistry;
class SettingsStore;

// What the tray shows of one present mouse or receiver.
struct TrayMouse {
    QString device; // its product name, which also names it to activate()
    std::optional<int> battery;
    bool charging = false;
    QList<RecordRef> profiles; // names as stored; the onboard profile's is its text key
    int activeProfile = 0;
    bool activating = false;
};

// The mice the tray speaks for: a session of its own on every present mouse, opened as the device arrives
// and dropped as it goes, so that battery and profiles are at hand while the window is hidden. It wakes only
// for device arrivals and removals, the mice's notifications and changes to the stored profiles. Battery
// warnings are kept per device across its reconnections.
class TrayMice : public QObject {
    Q_OBJECT

public:
    TrayMice(HidRegistry& registry, SettingsStore& settings, Translate translate, QObject* parent = nullptr);
    ~TrayMice() override;

    // Opens the present mice and follows the devices' arrivals and removals.
    void start();

    QList<TrayMouse> mice() const;
    // The stored profiles of a present device whose session is open; none otherwise, as a session reads its
    // product's list only once it has opened the mouse.
    std::optional<QList<ProfileRecord>> storedProfiles(const QString& device) const;

    // Activates the device's profile as the profile panel does; why it was not (nothing also for a device
    // no longer present, or while an activation of it runs).
    QCoro::Task<Outcome> activate(QString device, RecordRef profile);

    // Whether the present devices are being listed and opened.
    bool isRefreshing() const { return m_refreshing; }

signals:
    void changed();
    // The device's stored profiles changed: one of them edited, marked active or linked, here or elsewhere.
    void profilesChanged(const QString& device);
    void batteryWarning(const QString& device, const BatteryWarning& warning);

private:
    struct Entry;

    QCoro::Task<void> refresh();
    QCoro::Task<void> open(QString device);
    void takeBatteryReading(Entry& entry);
    Entry* find(const QString& device) const;

    HidRegistry& m_registry;
    SettingsStore& m_settings;
    Translate m_translate;
    std::vector<std::unique_ptr<Entry>> m_entries;
    QHash<QString, BatteryWarnings> m_warnings;
    bool m_refreshing = false;
    bool m_refreshAgain = false;
};
