#pragma once

#include "protocol/commandframe.h"
#include "protocol/macromemoryerror.h"
#include "protocol/macromemoryimage.h"
#include "protocol/macrorecord.h"

#include <QByteArray>
#include <QList>

#include <optional>
#include <variant>

// The frames that write, read and reset the mouse's 4096-byte macro memory. Writes go in pieces of at
// most 56 bytes, sent one after another, and end with the commit frame; when one fails the caller stops
// there and sends no commit.
class MacroMemoryFrames {
public:
    static constexpr int MemorySize = 4096;
    static constexpr int SlotCount = MemorySize / MacroMemoryImage::SlotSize;
    static constexpr int PieceSize = 56;
    static constexpr int ReadDataAt = 8; // where a read reply's data begin

    // The whole macro list as one image at the start of the slot: checksummed pieces, then the commit.
    // Refused before anything is built when the list does not fit its slot or the slot does not exist.
    static std::variant<QList<CommandFrame>, MacroMemoryError> setMacro(const QList<MacroRecord>& macros,
                                                                        int slot = 0);
    static std::variant<QList<CommandFrame>, MacroMemoryError> writeImage(const QByteArray& image, int slot);
    // Raw bytes from address 0, without checksums, then the commit; refused past the memory's end.
    static std::variant<QList<CommandFrame>, MacroMemoryError> setMacroData(const QByteArray& bytes);

    static CommandFrame writePiece(int address, const QByteArray& piece, bool withChecksum);

    // 74 reads that together cover the memory, in address order.
    static QList<CommandFrame> readRequests();
    // The memory from the replies to readRequests(), in request order; nothing when a reply is missing,
    // is not a memory read reply or is shorter than its request, since the bytes after it would no longer
    // sit at their addresses.
    static std::optional<QByteArray> joinReadReplies(const QList<QByteArray>& replies);

    static CommandFrame resetFrame() { return CommandFrame::resetMacroMemory(); }
};
