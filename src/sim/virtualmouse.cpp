#include "sim/virtualmouse.h"

#include <algorithm>

namespace {

constexpr quint8 CommandReportId = 0xF0;
constexpr quint8 MemoryReportId = 0x06;

constexpr quint8 VersionCommand = 0x03;
constexpr quint8 ReadButtonsCommand = 0x08;
constexpr quint8 WriteButtonsCommand = 0x09;
constexpr quint8 WriteMemoryCommand = 0x0D;
constexpr quint8 ReadConfigurationCommand = 0x0E;
constexpr quint8 WriteConfigurationCommand = 0x0F;
constexpr quint8 CommitMemoryCommand = 0x10;
constexpr quint8 LightModeCommand = 0x21;
constexpr quint8 BatteryCommand = 0x30;
constexpr quint8 ReadMemoryCommand = 0x0C;
constexpr quint8 ResetMemoryCommand = 0x0F;

constexpr quint8 DpiNotification = 0xFA;
constexpr quint8 LinkStatusNotification = 0xF0;
constexpr quint8 LinkStatusMarker = 0xED;
constexpr quint8 MatchNotification = 0x13;
constexpr quint8 MatchMarker = 0xE2;

// Every answer starts as the echo of the command code and its 8 header bytes.
constexpr int EchoLength = 9;
constexpr int VersionOffset = 22;
constexpr int ButtonsOffset = 7;
constexpr int ConfigurationOffset = 8;
constexpr int MemoryDataOffset = 8;
constexpr int MaxPieceLength = 56;

// Positions inside the configuration block (offset 8 of a configuration frame or reply). The mouse keeps
// report rate and DPI level 1-based, as they travel.
constexpr int LightModeAt = 0;
constexpr int ReportRateAt = 1;
constexpr int DpiCountAt = 2;
constexpr int DpiLevelAt = 3;
constexpr int DpiValuesAt = 4;
constexpr int ScrollAt = 39;
constexpr int LiftOffAt = 40;
constexpr int SensorAt = 41;
constexpr int KeyRespondAt = 42;
constexpr int SleepAt = 43;
constexpr int HighSpeedAt = 44;
constexpr int WakeAndMoveLightAt = 45;
constexpr int MaxDpiLevels = 6;

constexpr quint16 CableVendorId = 0xA8A4;
constexpr quint16 ReceiverVendorId = 0xA8A5;
constexpr quint16 CableProductId = 0x5120;
constexpr quint16 ReceiverProductId = 0x5121;

quint8 byteAt(const QByteArray& bytes, int index) {
    return quint8(bytes.at(index));
}

void putByte(QByteArray& bytes, int index, int value) {
    bytes[index] = char(quint8(value));
}

QByteArray factoryConfiguration() {
    QByteArray block(VirtualMouse::ConfigurationBlockSize, '\0');
    putByte(block, ReportRateAt, 3 + 1);
    putByte(block, DpiCountAt, 6);
    putByte(block, DpiLevelAt, 1 + 1);
    const int dpiValues[MaxDpiLevels] = {800, 1200, 1600, 3200, 6400, 12000};
    for (int level = 0; level < MaxDpiLevels; ++level) {
        putByte(block, DpiValuesAt + 2 * level, dpiValues[level] & 0xFF);
        putByte(block, DpiValuesAt + 2 * level + 1, dpiValues[level] >> 8);
    }
    putByte(block, ScrollAt, 0);
    putByte(block, LiftOffAt, 1);
    putByte(block, SensorAt, 0);
    putByte(block, KeyRespondAt, 8);
    putByte(block, SleepAt, 10);
    putByte(block, HighSpeedAt, 0);
    putByte(block, WakeAndMoveLightAt, 1 << 4);
    return block;
}

QByteArray factoryButtons() {
    return QByteArray::fromHex("20010000 20020000 20040000 20080000 20100000 21550000 21380100 2138ff00");
}

QByteArray echo(const QByteArray& frame) {
    QByteArray reply(VirtualMouse::FrameDataLength, '\0');
    reply.replace(0, EchoLength, QByteArrayView(frame).first(EchoLength));
    return reply;
}

quint8 checksumOf(const QByteArray& bytes) {
    quint8 sum = 0;
    for (const char byte : bytes)
        sum = quint8(sum + quint8(byte));
    return sum;
}

QByteArray notification(quint8 code) {
    QByteArray report(VirtualMouse::FrameDataLength, '\0');
    putByte(report, 0, code);
    return report;
}

} // namespace

VirtualMouse::VirtualMouse(Connection connection, QByteArray versionDigits, quint8 batteryLevel,
                           bool charging)
    : m_connection(connection), m_versionDigits(versionDigits.leftJustified(3, '\0', true)),
      m_batteryLevel(batteryLevel), m_charging(charging), m_configuration(factoryConfiguration()),
      m_buttons(factoryButtons()) {}

void VirtualMouse::eraseSettings() {
    m_configuration.fill(char(0xFF));
    m_buttons.fill(char(0xFF));
}

quint16 VirtualMouse::vendorId() const {
    return m_connection == Connection::Cable ? CableVendorId : ReceiverVendorId;
}

quint16 VirtualMouse::productId() const {
    return m_connection == Connection::Cable ? CableProductId : ReceiverProductId;
}

QString VirtualMouse::productName() const {
    // The receiver's name holds more than "USB DONGLE", so that the registry's
    // normalisation of the name has something to do.
    return m_connection == Connection::Cable ? QStringLiteral("KRV512QX") : QStringLiteral("2.4G USB DONGLE");
}

QList<QByteArray> VirtualMouse::handleOutputReport(quint8 reportId, const QByteArray& data) {
    if (data.size() != FrameDataLength)
        return {};
    std::optional<QByteArray> reply;
    if (reportId == CommandReportId)
        reply = handleCommand(data);
    else if (reportId == MemoryReportId)
        reply = handleMemoryCommand(data);
    if (!reply)
        return {};
    return {*reply};
}

std::optional<QByteArray> VirtualMouse::handleCommand(const QByteArray& frame) {
    QByteArray reply = echo(frame);
    switch (byteAt(frame, 0)) {
    case VersionCommand:
        reply.replace(VersionOffset, m_versionDigits.size(), m_versionDigits);
        return reply;
    case ReadButtonsCommand:
        reply.replace(ButtonsOffset, ButtonBlockSize, m_buttons);
        return reply;
    case WriteButtonsCommand:
        m_buttons = frame.mid(ButtonsOffset, ButtonBlockSize);
        return reply;
    case WriteMemoryCommand:
        return writeMacroPiece(frame);
    case ReadConfigurationCommand:
        reply.replace(ConfigurationOffset, ConfigurationBlockSize, m_configuration);
        return reply;
    case WriteConfigurationCommand:
        // The frame's light-mode byte is always zero; only the light-mode command sets the light.
        m_configuration.replace(LightModeAt + 1, ConfigurationBlockSize - 1,
                                frame.mid(ConfigurationOffset + 1, ConfigurationBlockSize - 1));
        return reply;
    case CommitMemoryCommand:
        ++m_commitCount;
        return reply;
    case LightModeCommand:
        putByte(m_configuration, LightModeAt, byteAt(frame, 9));
        return reply;
    case BatteryCommand:
        // The answer is the mouse's ordinary battery report.
        return batteryNotification();
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> VirtualMouse::handleMemoryCommand(const QByteArray& frame) {
    switch (byteAt(frame, 0)) {
    case ReadMemoryCommand:
        return readMacroMemory(frame);
    case ResetMemoryCommand:
        m_macroMemory.clear();
        return echo(frame);
    default:
        return std::nullopt;
    }
}

// A piece whose checksum does not match is dropped unanswered, as a corrupted transfer would be; the
// sender then sees the exchange time out. A checksum byte of zero means the sender chose not to sum.
std::optional<QByteArray> VirtualMouse::writeMacroPiece(const QByteArray& frame) {
    const quint8 checksum = byteAt(frame, 2);
    const int length = byteAt(frame, 3);
    const int address = byteAt(frame, 4) | (byteAt(frame, 5) << 8);
    if (checksum != 0 && checksum != checksumOf(frame.mid(3)))
        return std::nullopt;
    if (length < 1 || length > MaxPieceLength)
        return std::nullopt;
    if (!m_macroMemory.write(address, frame.mid(7, length)))
        return std::nullopt;
    return echo(frame);
}

// The reply holds exactly the requested bytes after its header, so that consecutive replies concatenate
// into the memory they cover.
std::optional<QByteArray> VirtualMouse::readMacroMemory(const QByteArray& frame) const {
    const int length = byteAt(frame, 1);
    const int address = byteAt(frame, 2) | (byteAt(frame, 3) << 8);
    if (length < 1 || length > MaxPieceLength)
        return std::nullopt;
    const std::optional<QByteArray> bytes = m_macroMemory.read(address, length);
    if (!bytes)
        return std::nullopt;
    return frame.left(MemoryDataOffset) + *bytes;
}

QByteArray VirtualMouse::pressDpiButton() {
    const int count = std::clamp(int(byteAt(m_configuration, DpiCountAt)), 1, MaxDpiLevels);
    const int current = std::max(int(byteAt(m_configuration, DpiLevelAt)) - 1, 0);
    const int next = (current + 1) % count;
    putByte(m_configuration, DpiLevelAt, next + 1);

    QByteArray report = notification(DpiNotification);
    putByte(report, 8, next + 1);
    putByte(report, 9, byteAt(m_configuration, ReportRateAt));
    return report;
}

void VirtualMouse::setBattery(quint8 level, bool charging) {
    m_batteryLevel = level;
    m_charging = charging;
}

QByteArray VirtualMouse::batteryNotification() const {
    QByteArray report = notification(BatteryCommand);
    putByte(report, 7, m_batteryLevel);
    putByte(report, 8, m_charging ? 1 : 0);
    return report;
}

QByteArray VirtualMouse::linkStatusNotification(quint8 status) {
    QByteArray report = notification(LinkStatusNotification);
    putByte(report, 1, LinkStatusMarker);
    putByte(report, 8, status);
    return report;
}

QByteArray VirtualMouse::matchNotification() {
    QByteArray report = notification(MatchNotification);
    putByte(report, 1, MatchMarker);
    return report;
}
