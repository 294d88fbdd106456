#include "ui/detail/detailviewmodel.h"

#include "hid/hidregistry.h"
#include "protocol/modeltable.h"
#include "session/device/deviceconnection.h"
#include "session/device/devicesession.h"
#include "session/device/devicestate.h"
#include "session/profilestore.h"
#include "ui/detail/batterypicture.h"
#include "ui/shell/toastmodel.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcDetail, "krv.ui.detail")

DetailViewModel::DetailViewModel(DeviceSession* session, HidHotplugMonitor& monitor, ToastModel* toasts,
                                 Back back, QString productName, QString hostDeviceName, QObject* parent)
    : QObject(parent), m_session(session), m_toasts(toasts), m_monitor(monitor), m_back(std::move(back)),
      m_productName(std::move(productName)), m_hostDeviceName(std::move(hostDeviceName)),
      m_tabs(new DetailTabModel(*session, toasts, this)),
      m_profilePanel(new ProfilePanelViewModel(*session, toasts, this)) {
    m_session->setParent(this);
    const DeviceState* state = &m_session->state();
    connect(&m_session->connection(), &DeviceConnection::openChanged, this,
            &DetailViewModel::mouseConnectedChanged);
    connect(state, &DeviceState::identityChanged, this, &DetailViewModel::updateModelName);
    connect(state, &DeviceState::identityChanged, this, &DetailViewModel::wiredChanged);
    connect(state, &DeviceState::batteryChanged, this, &DetailViewModel::batteryPictureChanged);
    connect(state, &DeviceState::identityChanged, this, &DetailViewModel::initProfilesWhenEmpty);
    updateModelName();

    m_monitor.startMonitoring();
    m_connectEvent = HidHotplugMonitor::makeListener([this](HidDevice*) {
        qCInfo(lcDetail) << "handleUSBConnect";
        connectAny();
    });
    m_removeEvent = HidHotplugMonitor::makeListener([this](HidDevice*) { onDeviceRemoved(); });
    m_monitor.on(HidHotplugMonitor::Event::Connect, m_connectEvent);
    m_monitor.on(HidHotplugMonitor::Event::Remove, m_removeEvent);
    m_subscribed = true;

    connectOnEntry();
}

DetailViewModel::~DetailViewModel() {
    close();
}

void DetailViewModel::close() {
    if (!m_subscribed)
        return;
    m_subscribed = false;
    m_monitor.off(HidHotplugMonitor::Event::Connect, m_connectEvent);
    m_monitor.off(HidHotplugMonitor::Event::Remove, m_removeEvent);
    m_monitor.stopMonitoring();
}

bool DetailViewModel::wired() const {
    return m_session->state().connection() == ConnectionKind::Cable;
}

bool DetailViewModel::mouseConnected() const {
    return m_session->connection().isOpen();
}

int DetailViewModel::battery() const {
    return m_session->state().battery();
}

QString DetailViewModel::batteryPicture() const {
    return BatteryPicture::forLevel(m_session->state().battery(), m_session->state().chargeFlag());
}

void DetailViewModel::connectOnEntry() {
    if (m_connecting)
        return;
    if (m_productName.isEmpty())
        connectAny();
    else if (!m_session->connection().isOpen())
        connectNamed(m_productName);
}

QCoro::Task<void> DetailViewModel::connectNamed(QString productName) {
    const QPointer<DetailViewModel> self(this);
    setConnecting(true);
    QList<HidFilter> filters{HidRegistry::CommandInterface};
    const bool connected = co_await m_session->connectMouse(std::move(filters), std::move(productName));
    if (!self)
        co_return;
    qCDebug(lcDetail) << "connected on entry:" << connected;
    setConnecting(false);
    // The screens carry on with the stored profile; the user must know that it is not the mouse's.
    if (connected && !m_session->state().initialReads().any() && m_toasts)
        m_toasts->show(ToastDescription{.title = QStringLiteral("mouseSilentTitle"),
                                        .description = QStringLiteral("mouseSilentText"),
                                        .status = ToastDescription::Status::Error,
                                        .duration = ToastDescription::Duration::Long});
}

void DetailViewModel::connectAny() {
    // A replacement connection when a mouse is connected already: the session decides which device.
    m_session->connectMouse({HidRegistry::CommandInterface}, m_hostDeviceName);
}

void DetailViewModel::onDeviceRemoved() {
    m_session->disconnectMouse();
    goBack();
}

void DetailViewModel::goBack() {
    close();
    m_back();
}

void DetailViewModel::selectTab(const QString& key) {
    if (!DetailTabModel::isTab(key))
        return;
    if (m_selectedTab == key)
        return;
    m_selectedTab = key;
    emit selectedTabChanged();
}

void DetailViewModel::updateModelName() {
    const QString name = ModelTable::findModel(m_session->state().deviceName()).displayName;
    if (name == m_modelName)
        return;
    m_modelName = name;
    emit modelNameChanged();
}

void DetailViewModel::initProfilesWhenEmpty() {
    if (m_session->profile()->profiles().isEmpty() && !m_session->state().deviceId().isEmpty())
        m_session->profile()->initProfiles(m_session->state().deviceId());
}

void DetailViewModel::setConnecting(bool connecting) {
    if (m_connecting == connecting)
        return;
    m_connecting = connecting;
    emit connectingChanged();
}
