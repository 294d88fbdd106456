#include "protocol/macromemoryframes.h"

#include <algorithm>

namespace {

constexpr int ChecksumAt = 3;
constexpr int LengthAt = 4;
constexpr int AddressAt = 5;
constexpr int DataAt = 8;

int readLength(int address) {
    return std::min(MacroMemoryFrames::PieceSize, MacroMemoryFrames::MemorySize - address);
}

QList<CommandFrame> pieces(const QByteArray& bytes, int baseAddress, bool withChecksum) {
    QList<CommandFrame> frames;
    for (int offset = 0; offset < bytes.size(); offset += MacroMemoryFrames::PieceSize) {
        frames.append(MacroMemoryFrames::writePiece(
            baseAddress + offset, bytes.mid(offset, MacroMemoryFrames::PieceSize), withChecksum));
    }
    frames.append(CommandFrame::commitMacroMemory());
    return frames;
}

} // namespace

std::variant<QList<CommandFrame>, MacroMemoryError>
MacroMemoryFrames::setMacro(const QList<MacroRecord>& macros, int slot) {
    const auto image = MacroMemoryImage::build(macros);
    if (const auto* error = std::get_if<MacroMemoryError>(&image))
        return *error;
    return writeImage(std::get<QByteArray>(image), slot);
}

std::variant<QList<CommandFrame>, MacroMemoryError> MacroMemoryFrames::writeImage(const QByteArray& image,
                                                                                  int slot) {
    if (slot < 0 || slot >= SlotCount)
        return MacroMemoryError{MacroMemoryError::Reason::SlotOutOfRange, slot, SlotCount};
    if (image.size() > MacroMemoryImage::SlotSize)
        return MacroMemoryError{MacroMemoryError::Reason::DataTooLong, int(image.size()),
                                MacroMemoryImage::SlotSize};
    return pieces(image, MacroMemoryImage::SlotSize * slot, true);
}

std::variant<QList<CommandFrame>, MacroMemoryError> MacroMemoryFrames::setMacroData(const QByteArray& bytes) {
    if (bytes.size() > MemorySize)
        return MacroMemoryError{MacroMemoryError::Reason::DataTooLong, int(bytes.size()), MemorySize};
    return pieces(bytes, 0, false);
}

CommandFrame MacroMemoryFrames::writePiece(int address, const QByteArray& piece, bool withChecksum) {
    CommandFrame frame(CommandFrame::CommandReportId, CommandFrame::WriteMacroMemory);
    frame.setByte(LengthAt, quint8(piece.size()));
    frame.setByte(AddressAt, quint8(address & 0xFF));
    frame.setByte(AddressAt + 1, quint8((address >> 8) & 0xFF));
    frame.setBytes(DataAt, piece);
    if (withChecksum) {
        quint8 sum = 0;
        for (int i = LengthAt; i < CommandFrame::Size; ++i)
            sum = quint8(sum + frame.byteAt(i));
        frame.setByte(ChecksumAt, sum);
    }
    return frame;
}

QList<CommandFrame> MacroMemoryFrames::readRequests() {
    QList<CommandFrame> frames;
    for (int address = 0; address < MemorySize; address += PieceSize)
        frames.append(CommandFrame::readMacroMemory(quint8(readLength(address)), quint16(address)));
    return frames;
}

std::optional<QByteArray> MacroMemoryFrames::joinReadReplies(const QList<QByteArray>& replies) {
    QByteArray memory;
    int address = 0;
    for (const QByteArray& reply : replies) {
        if (address >= MemorySize)
            break;
        const int length = readLength(address);
        if (reply.size() < ReadDataAt + length || quint8(reply.at(0)) != CommandFrame::ReadMacroMemory)
            return std::nullopt;
        memory.append(reply.mid(ReadDataAt, length));
        address += length;
    }
    if (memory.size() != MemorySize)
        return std::nullopt;
    return memory;
}
