#pragma once

#include "protocol/batteryinfo.h"
#include "protocol/connectionkind.h"
#include "session/initialreads.h"

#include <QObject>
#include <QString>

#include <optional>

class MouseProtocol;

// What the connected mouse is and how it is doing: its identity (product, firmware, connection) from the
// initial reads, and its live status (battery, link, and the DPI level and polling rate it last reported)
// from its notifications. The reported level and rate are the mouse's raw words, kept apart from the
// configuration record the screens edit.
class DeviceState : public QObject {
    Q_OBJECT

public:
    static inline const QString InitialVersion = QStringLiteral("1.0.1");
    // The first firmware that plays macros of type 4.
    static inline const QString MacroType4Version = QStringLiteral("2.0.0");

    explicit DeviceState(QObject* parent = nullptr);

    // -1, 0 or 1. Pieces compare as numbers; a piece that is missing on the right or is not a number
    // compares as equal, so "2.0" equals "2.0.0".
    static int compareVersions(const QString& a, const QString& b);

    // The connected interface's product name; the key its profiles and macros are stored under.
    QString deviceName() const { return m_deviceName; }
    QString deviceId() const { return m_deviceId; }
    QString deviceVersion() const { return m_deviceVersion; }
    // The receiver reports the mouse's firmware as its own.
    QString dongleVersion() const { return m_dongleVersion; }
    ConnectionKind connection() const { return m_connection; }
    bool hasMacroType4() const { return m_hasMacroType4; }
    int battery() const { return m_battery; }
    int chargeFlag() const { return m_chargeFlag; }
    int mouseStatus() const { return m_mouseStatus; }
    // 0-based, from the configuration read and from the mouse's own buttons.
    int reportedDpiLevel() const { return m_reportedDpiLevel; }
    // The polling-rate code, from the same sources.
    int reportedPollingRate() const { return m_reportedPollingRate; }
    // Which of the last connection's initial reads the mouse answered.
    const InitialReads& initialReads() const { return m_initialReads; }

    // A connection's reads begin: what the device's entry tells, and no read answered yet.
    void beginReads(const QString& productName, ConnectionKind connection);
    void takeVersion(const std::optional<QString>& version);
    void takeBattery(const std::optional<BatteryInfo>& battery);
    void takeButtonsRead(bool answered);
    void takeConfigurationRead(bool answered);
    void takeReportedLevel(int dpiLevel, int pollingRate);
    // Keeps the live status current from the mouse's notifications.
    void listenTo(MouseProtocol& mouse);

signals:
    void identityChanged();
    void batteryChanged();
    void mouseStatusChanged();
    void reportedLevelChanged();
    // The mouse's own buttons chose a DPI level or polling rate: each of its reports, changed or not.
    void levelChangedOnMouse(int dpiLevel, int pollingRate);

private:
    void setBattery(int level, int chargeFlag);
    template <typename T> void assign(T& field, const T& value, void (DeviceState::*changed)());

    QString m_deviceName;
    QString m_deviceId;
    QString m_deviceVersion = InitialVersion;
    QString m_dongleVersion = InitialVersion;
    ConnectionKind m_connection = ConnectionKind::NotRead;
    bool m_hasMacroType4 = false;
    int m_battery = 0;
    int m_chargeFlag = 0;
    int m_mouseStatus = 0;
    int m_reportedDpiLevel = 0;
    int m_reportedPollingRate = 0;
    InitialReads m_initialReads;
};
