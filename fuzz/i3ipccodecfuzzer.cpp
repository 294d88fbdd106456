#include "fuzzinput.h"
#include "session/foreground/linux/i3ipccodec.h"
#include "session/foreground/linux/swaytree.h"

// Bytes from sway's socket, handed over in two reads split where the input's first byte says: the framing
// must come out the same however the socket cuts it, and every message must read as a tree without harm.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray bytes = fuzzBytes(data + 1, size - 1);
    const qsizetype split = qMin(qsizetype(data[0]), bytes.size());

    I3IpcCodec whole;
    whole.append(bytes);
    qsizetype wholeCount = 0;
    while (const std::optional<I3IpcMessage> message = whole.next()) {
        const SwayTree tree(message->body);
        require(!tree.focused() || !tree.windows().isEmpty());
        ++wholeCount;
    }

    I3IpcCodec parts;
    qsizetype partsCount = 0;
    for (const QByteArray& part : {bytes.first(split), bytes.sliced(split)}) {
        parts.append(part);
        while (parts.next())
            ++partsCount;
    }
    require(partsCount == wholeCount && parts.broken() == whole.broken());
    return 0;
}
