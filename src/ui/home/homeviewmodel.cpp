#include "ui/home/homeviewmodel.h"

#include "hid/hidaccess.h"
#include "hid/hidregistry.h"
#include "session/device/deviceconnection.h"
#include "session/device/devicesession.h"
#include "session/device/devicestate.h"
#include "ui/detail/detailroute.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcHome, "krv.ui.home")

HomeViewModel::HomeViewModel(HidRegistry& registry, HidHotplugMonitor& monitor, DeviceSession* session,
                             Navigate navigate, std::chrono::milliseconds debounce, Scheduler& scheduler,
                             QObject* parent)
    : QObject(parent), m_registry(registry), m_monitor(monitor), m_session(session),
      m_navigate(std::move(navigate)), m_devices(new DeviceListModel(this)), m_scheduler(scheduler),
      m_debounce(debounce) {
    m_session->setParent(this);
    m_subscribed = true;

    refreshDeviceList();
    scheduleRefresh();
    connect(&m_session->connection(), &DeviceConnection::openChanged, this, &HomeViewModel::scheduleRefresh);
    connect(&m_session->state(), &DeviceState::mouseStatusChanged, this, &HomeViewModel::scheduleRefresh);

    HidAccess& access = m_registry.access();
    connect(&access, &HidAccess::deviceConnected, this, &HomeViewModel::scheduleRefresh);
    connect(&access, &HidAccess::deviceDisconnected, this, &HomeViewModel::scheduleRefresh);
    m_monitor.startMonitoring();
    m_deviceEvent = HidHotplugMonitor::makeListener([this](HidDevice*) { scheduleRefresh(); });
    m_monitor.on(HidHotplugMonitor::Event::Connect, m_deviceEvent);
    m_monitor.on(HidHotplugMonitor::Event::Remove, m_deviceEvent);
}

HomeViewModel::~HomeViewModel() {
    close();
}

void HomeViewModel::close() {
    if (!m_subscribed)
        return;
    m_subscribed = false;
    HidAccess& access = m_registry.access();
    disconnect(&access, nullptr, this, nullptr);
    m_monitor.off(HidHotplugMonitor::Event::Connect, m_deviceEvent);
    m_monitor.off(HidHotplugMonitor::Event::Remove, m_deviceEvent);
    m_monitor.stopMonitoring();
    m_refresh.reset();
}

void HomeViewModel::scheduleRefresh() {
    if (m_subscribed)
        m_refresh = m_scheduler.callAfter(m_debounce, [this] { refreshDeviceList(); });
}

QCoro::Task<void> HomeViewModel::refreshDeviceList() {
    const QPointer<HomeViewModel> self(this);
    setBusy(true);
    const bool force = false;
    QList<HidFilter> filters{HidRegistry::CommandInterface};
    const QList<HidDeviceEntry> devices = co_await m_registry.devices(force, std::move(filters));
    if (!self)
        co_return;
    qCDebug(lcHome) << "devices" << devices.size();
    m_devices->setDevices(devices);
    setBusy(false);
}

void HomeViewModel::requestDeviceAccess() {
    if (!m_busy)
        requestGrant();
}

QCoro::Task<void> HomeViewModel::requestGrant() {
    const QPointer<HomeViewModel> self(this);
    setBusy(true);
    const bool userAction = true;
    QList<HidFilter> filters{HidRegistry::CommandInterface};
    const HidRegistry::GrantOutcome outcome =
        co_await m_registry.requestDevice(std::move(filters), userAction);
    if (!self)
        co_return;
    if (outcome.failed) {
        qCWarning(lcHome) << "设备授权失败:"
                          << "the grant request failed or was refused";
    } else if (outcome.device) {
        // The listing takes the busy state over and clears it once the new card is there.
        refreshDeviceList();
        co_return;
    }
    setBusy(false);
}

void HomeViewModel::openDeviceDetail(const QString& productName) {
    if (!productName.isEmpty())
        m_navigate(DetailRoute::target(productName));
}

void HomeViewModel::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}
