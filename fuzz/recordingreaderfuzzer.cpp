#include "fuzzinput.h"
#include "recording/recordingreader.h"
#include "recording/recordingwriter.h"

// A recording comes from a user's attachment: whatever reads must come back the same when written again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto read = RecordingReader::read(fuzzBytes(data, size));
    if (const auto* recording = std::get_if<Recording>(&read)) {
        const auto again = RecordingReader::read(RecordingWriter::text(*recording).toUtf8());
        require(std::holds_alternative<Recording>(again));
        require(std::get<Recording>(again).reports == recording->reports);
    }
    return 0;
}
