#include "protocol/commandframe.h"

#include <algorithm>

namespace {

// Fixed headers (F[2] onwards) as the firmware expects them.
const QByteArray ReadButtonsHeader = QByteArray::fromHex("a50b2c0000000000");
const QByteArray WriteButtonsHeader = QByteArray::fromHex("a5222c000000");
const QByteArray ReadConfigurationHeader = QByteArray::fromHex("a50b2e0101010000");
const QByteArray WriteConfigurationHeader = QByteArray::fromHex("ae0a2f0101010000");
const QByteArray CommitHeader = QByteArray::fromHex("a522000000050000");
const QByteArray LightModeHeader = QByteArray::fromHex("0000030000000000");
constexpr quint8 ResetMemoryArgument = 0x04;
constexpr int LightModeAt = 10;

} // namespace

CommandFrame::CommandFrame(quint8 reportId, quint8 command, QByteArrayView header) : m_bytes(Size, '\0') {
    setByte(0, reportId);
    setByte(1, command);
    setBytes(2, header);
}

CommandFrame CommandFrame::version() {
    return {CommandReportId, Version};
}

CommandFrame CommandFrame::readButtons() {
    return {CommandReportId, ReadButtons, ReadButtonsHeader};
}

CommandFrame CommandFrame::writeButtons() {
    return {CommandReportId, WriteButtons, WriteButtonsHeader};
}

CommandFrame CommandFrame::readConfiguration() {
    return {CommandReportId, ReadConfiguration, ReadConfigurationHeader};
}

CommandFrame CommandFrame::writeConfiguration() {
    return {CommandReportId, WriteConfiguration, WriteConfigurationHeader};
}

CommandFrame CommandFrame::commitMacroMemory() {
    return {CommandReportId, CommitMacroMemory, CommitHeader};
}

CommandFrame CommandFrame::setLightMode(quint8 mode) {
    CommandFrame frame(CommandReportId, SetLightMode, LightModeHeader);
    frame.setByte(LightModeAt, mode);
    return frame;
}

CommandFrame CommandFrame::battery() {
    return {CommandReportId, Battery, ReadConfigurationHeader};
}

CommandFrame CommandFrame::readMacroMemory(quint8 length, quint16 address) {
    CommandFrame frame(MemoryReportId, ReadMacroMemory);
    frame.setByte(2, length);
    frame.setByte(3, quint8(address & 0xFF));
    frame.setByte(4, quint8(address >> 8));
    return frame;
}

CommandFrame CommandFrame::resetMacroMemory() {
    CommandFrame frame(MemoryReportId, ResetMacroMemory);
    frame.setByte(2, ResetMemoryArgument);
    return frame;
}

void CommandFrame::setByte(int index, quint8 value) {
    if (index >= 0 && index < Size)
        m_bytes[index] = char(value);
}

void CommandFrame::setBytes(int index, QByteArrayView bytes) {
    if (index < 0 || index >= Size)
        return;
    const qsizetype count = std::min<qsizetype>(bytes.size(), Size - index);
    m_bytes.replace(index, count, bytes.data(), count);
}
