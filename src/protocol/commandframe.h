#pragma once

#include <QByteArray>
#include <QByteArrayView>

// One request to the mouse: 64 bytes from the report id on, zero wherever the command puts nothing. It
// goes out as an output report whose id is the first byte and whose data are the other 63.
class CommandFrame {
public:
    static constexpr int Size = 64;
    static constexpr quint8 CommandReportId = 0xF0;
    static constexpr quint8 MemoryReportId = 0x06;

    enum Command : quint8 {
        Version = 0x03,
        ReadButtons = 0x08,
        WriteButtons = 0x09,
        WriteMacroMemory = 0x0D,
        ReadConfiguration = 0x0E,
        WriteConfiguration = 0x0F,
        CommitMacroMemory = 0x10,
        SetLightMode = 0x21,
        Battery = 0x30,
        // These two travel with the memory report id.
        ReadMacroMemory = 0x0C,
        ResetMacroMemory = 0x0F,
    };

    // The report id, the command, then the header bytes from F[2] on.
    CommandFrame(quint8 reportId, quint8 command, QByteArrayView header = {});

    static CommandFrame version();
    static CommandFrame readButtons();
    static CommandFrame writeButtons();
    static CommandFrame readConfiguration();
    static CommandFrame writeConfiguration();
    static CommandFrame commitMacroMemory();
    static CommandFrame setLightMode(quint8 mode);
    static CommandFrame battery();
    static CommandFrame readMacroMemory(quint8 length, quint16 address);
    static CommandFrame resetMacroMemory();

    // Bytes given past F[63] are dropped: a frame never grows beyond its report.
    void setByte(int index, quint8 value);
    void setBytes(int index, QByteArrayView bytes);
    quint8 byteAt(int index) const { return quint8(m_bytes.at(index)); }

    const QByteArray& bytes() const { return m_bytes; }
    quint8 reportId() const { return byteAt(0); }
    QByteArray reportData() const { return m_bytes.mid(1); }

private:
    QByteArray m_bytes;
};
