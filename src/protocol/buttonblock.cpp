#include "protocol/buttonblock.h"

#include <algorithm>

namespace {

constexpr int EntrySize = 4;
constexpr int ReplyEntriesAt = 7;
constexpr int FrameEntriesAt = 8;
constexpr int ReplyLength = ReplyEntriesAt + ButtonBlock::ProgrammableButtons * EntrySize;

quint8 at(const QByteArray& reply, int index) {
    return quint8(reply.at(index));
}

void putEntry(CommandFrame& frame, int slot, const ButtonFunction& entry) {
    const int first = FrameEntriesAt + EntrySize * slot;
    frame.setByte(first, entry.type);
    frame.setByte(first + 1, entry.code1);
    frame.setByte(first + 2, entry.code2);
    frame.setByte(first + 3, entry.code3);
}

} // namespace

const std::array<ButtonFunction, ButtonBlock::Entries>& ButtonBlock::factoryEntries() {
    static const std::array<ButtonFunction, Entries> entries{{
        {0x20, 0x01, 0x00, 0x00},
        {0x20, 0x02, 0x00, 0x00},
        {0x20, 0x04, 0x00, 0x00},
        {0x20, 0x08, 0x00, 0x00},
        {0x20, 0x10, 0x00, 0x00},
        {0x21, 0x55, 0x00, 0x00},
        {0x21, 0x38, 0x01, 0x00},
        {0x21, 0x38, 0xFF, 0x00},
    }};
    return entries;
}

std::optional<QList<MouseKey>> ButtonBlock::decode(const QByteArray& reply) {
    if (reply.size() < ReplyLength || at(reply, 0) != CommandFrame::ReadButtons)
        return std::nullopt;
    QList<MouseKey> keys;
    for (int n = 0; n < ProgrammableButtons; ++n) {
        const int first = ReplyEntriesAt + EntrySize * n;
        MouseKey key;
        key.index = n;
        key.keyValue = n;
        key.setFunction({at(reply, first), at(reply, first + 1), at(reply, first + 2), at(reply, first + 3)});
        keys.append(key);
    }
    return keys;
}

CommandFrame ButtonBlock::encode(const QList<MouseKey>& keys) {
    CommandFrame frame = CommandFrame::writeButtons();
    for (int slot = 0; slot < Entries; ++slot)
        putEntry(frame, slot, factoryEntries().at(slot));
    const int written = int(std::min<qsizetype>(keys.size(), ProgrammableButtons));
    for (int position = 0; position < written; ++position)
        putEntry(frame, position, keys.at(position).function());
    return frame;
}

CommandFrame ButtonBlock::resetFrame() {
    CommandFrame frame = CommandFrame::writeButtons();
    for (int slot = 0; slot < ProgrammableButtons; ++slot)
        putEntry(frame, slot, factoryEntries().at(slot));
    return frame;
}
