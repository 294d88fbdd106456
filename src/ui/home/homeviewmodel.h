#pragma once

#include "hid/hidhotplugmonitor.h"
#include "hid/scheduler.h"
#include "ui/home/devicelistmodel.h"

#include <QCoro/QCoroFwd>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>

class DeviceSession;
class HidRegistry;

// The home screen: lists the granted mice, asks the user for a further grant, and opens a device's
// detail screen. A listing runs at once when the screen opens and again after every burst of device
// events, session changes or the opening itself has been quiet for the debounce time, so a device
// arrival, which the platform and the monitor both announce, gives one listing.
class HomeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by Screens.home()")
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(DeviceListModel* devices READ devices CONSTANT)

public:
    using Navigate = std::function<void(const QString& target)>;

    static constexpr std::chrono::milliseconds DefaultDebounce{300};

    // The session is the page's own (never connected here) and becomes this object's child. scheduler: the
    // debounce's clock.
    HomeViewModel(HidRegistry& registry, HidHotplugMonitor& monitor, DeviceSession* session,
                  Navigate navigate, std::chrono::milliseconds debounce = DefaultDebounce,
                  Scheduler& scheduler = Scheduler::system(), QObject* parent = nullptr);
    ~HomeViewModel() override;

    bool busy() const { return m_busy; }
    DeviceListModel* devices() const { return m_devices; }
    int debounceMs() const { return int(m_debounce.count()); }

    // The add-device button: the user's own action, so the grant chooser may be shown.
    Q_INVOKABLE void requestDeviceAccess();
    // Nothing for an empty name (a device without one cannot be opened).
    Q_INVOKABLE void openDeviceDetail(const QString& productName);
    // Ends the subscriptions and the monitoring; the screen that replaces this one starts its own.
    Q_INVOKABLE void close();

    void scheduleRefresh();

signals:
    void busyChanged();

private:
    QCoro::Task<void> refreshDeviceList();
    QCoro::Task<void> requestGrant();
    void setBusy(bool busy);

    HidRegistry& m_registry;
    HidHotplugMonitor& m_monitor;
    DeviceSession* m_session;
    Navigate m_navigate;
    DeviceListModel* m_devices;
    Scheduler& m_scheduler;
    std::chrono::milliseconds m_debounce;
    // The listing that waits for the events to be quiet.
    std::unique_ptr<Scheduler::Call> m_refresh;
    HidHotplugMonitor::Listener m_deviceEvent;
    bool m_subscribed = false;
    bool m_busy = false;
};
