#pragma once

#include "sim/onboardmacromemory.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The firmware of a KRV512QX as its vendor interface shows it: command frames in, input reports out,
// plus the reports the mouse sends of its own accord. Pure logic with no transport and no timers, so a
// simulated HID facility can put delays and faults around it.
//
// Frames are the 63 data bytes of an output report (the report id given apart); reports are input-report
// data without their report id. A frame of any other length, of an unknown report id or command, or with
// arguments the mouse cannot honour changes nothing and is not answered.
class VirtualMouse {
public:
    enum class Connection { Cable, Receiver };

    static constexpr int FrameDataLength = 63;
    // The configuration block as it appears from byte 8 of the configuration reply (light mode first).
    static constexpr int ConfigurationBlockSize = 46;
    // Eight 4-byte button entries: five programmable buttons, then three fixed ones.
    static constexpr int ButtonBlockSize = 32;

    explicit VirtualMouse(Connection connection, QByteArray versionDigits = QByteArrayLiteral("101"),
                          quint8 batteryLevel = 80, bool charging = false);

    Connection connection() const { return m_connection; }
    quint16 vendorId() const;
    quint16 productId() const;
    QString productName() const;

    QList<QByteArray> handleOutputReport(quint8 reportId, const QByteArray& data);

    // The user pressed the DPI button: the mouse moves to its next DPI level and reports it.
    QByteArray pressDpiButton();
    void setBattery(quint8 level, bool charging);
    // The configuration and button blocks as erased memory (all 0xFF) reads: a mouse never configured.
    void eraseSettings();
    QByteArray batteryNotification() const;
    static QByteArray linkStatusNotification(quint8 status);
    static QByteArray matchNotification();

    QByteArray configurationBlock() const { return m_configuration; }
    QByteArray buttonBlock() const { return m_buttons; }
    QByteArray macroMemory() const { return m_macroMemory.bytes(); }
    int commitCount() const { return m_commitCount; }

private:
    std::optional<QByteArray> handleCommand(const QByteArray& frame);
    std::optional<QByteArray> handleMemoryCommand(const QByteArray& frame);
    std::optional<QByteArray> writeMacroPiece(const QByteArray& frame);
    std::optional<QByteArray> readMacroMemory(const QByteArray& frame) const;

    Connection m_connection;
    QByteArray m_versionDigits;
    quint8 m_batteryLevel;
    bool m_charging;
    QByteArray m_configuration;
    QByteArray m_buttons;
    OnboardMacroMemory m_macroMemory;
    int m_commitCount = 0;
};
