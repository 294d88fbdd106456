#include "session/device/devicestate.h"

#include "protocol/mouseprotocol.h"

#include <QLoggingCategory>
#include <QStringList>

Q_LOGGING_CATEGORY(lcDeviceState, "krv.session.state")

DeviceState::DeviceState(QObject* parent) : QObject(parent) {}

int DeviceState::compareVersions(const QString& a, const QString& b) {
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < left.size() && i < right.size(); ++i) {
        bool leftIsNumber = false;
        bool rightIsNumber = false;
        const double l = left.at(i).toDouble(&leftIsNumber);
        const double r = right.at(i).toDouble(&rightIsNumber);
        if (!leftIsNumber || !rightIsNumber)
            continue;
        if (l < r)
            return -1;
        if (l > r)
            return 1;
    }
    return 0;
}

template <typename T> void DeviceState::assign(T& field, const T& value, void (DeviceState::*changed)()) {
    if (field == value)
        return;
    field = value;
    emit(this->*changed)();
}

void DeviceState::beginReads(const QString& productName, ConnectionKind connection) {
    m_initialReads = {};
    assign(m_deviceId, productName, &DeviceState::identityChanged);
    assign(m_deviceName, productName, &DeviceState::identityChanged);
    assign(m_connection, connection, &DeviceState::identityChanged);
}

void DeviceState::takeVersion(const std::optional<QString>& version) {
    m_initialReads.version = version.has_value();
    const QString text = version.value_or(QStringLiteral("0.0.0"));
    qCDebug(lcDeviceState) << "version_info" << text;
    assign(m_deviceVersion, text, &DeviceState::identityChanged);
    assign(m_dongleVersion, text, &DeviceState::identityChanged);
    assign(m_hasMacroType4, compareVersions(text, MacroType4Version) >= 0, &DeviceState::identityChanged);
}

void DeviceState::takeBattery(const std::optional<BatteryInfo>& battery) {
    m_initialReads.battery = battery.has_value();
    if (battery && battery->battery_value > 0)
        setBattery(battery->battery_value, battery->charge_flag);
}

void DeviceState::setBattery(int level, int chargeFlag) {
    if (m_battery == level && m_chargeFlag == chargeFlag)
        return;
    m_battery = level;
    m_chargeFlag = chargeFlag;
    emit batteryChanged();
}

void DeviceState::takeButtonsRead(bool answered) {
    m_initialReads.buttons = answered;
}

void DeviceState::takeConfigurationRead(bool answered) {
    m_initialReads.configuration = answered;
}

void DeviceState::takeReportedLevel(int dpiLevel, int pollingRate) {
    assign(m_reportedDpiLevel, dpiLevel, &DeviceState::reportedLevelChanged);
    assign(m_reportedPollingRate, pollingRate, &DeviceState::reportedLevelChanged);
}

void DeviceState::listenTo(MouseProtocol& mouse) {
    connect(&mouse, &MouseProtocol::levelReported, this, [this](const StatusNotice& status) {
        takeReportedLevel(status.dpi, status.reportRate);
        emit levelChangedOnMouse(status.dpi, status.reportRate);
    });
    connect(&mouse, &MouseProtocol::batteryReported, this,
            [this](const BatteryNotice& battery) { setBattery(battery.battery, battery.charge_flag); });
    connect(&mouse, &MouseProtocol::linkReported, this, [this](const MouseStatusNotice& link) {
        qCDebug(lcDeviceState) << "mouse_status" << link.mouse_status;
        assign(m_mouseStatus, link.mouse_status, &DeviceState::mouseStatusChanged);
    });
}
