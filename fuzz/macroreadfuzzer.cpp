#include "fuzzinput.h"
#include "protocol/macromemoryframes.h"

// The input is a run of replies, each a length byte and that many bytes (fewer when the input ends), so
// that the fuzzer varies both the number of replies and their lengths.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzzBytes(data, size);
    QList<QByteArray> replies;
    for (qsizetype at = 0; at < input.size();) {
        const qsizetype length = quint8(input.at(at));
        replies.append(input.mid(at + 1, length));
        at += 1 + length;
    }
    const std::optional<QByteArray> memory = MacroMemoryFrames::joinReadReplies(replies);
    if (memory)
        require(memory->size() == MacroMemoryFrames::MemorySize);
    return 0;
}
