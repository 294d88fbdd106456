#include "fuzzinput.h"
#include "protocol/macromemoryimage.h"
#include "protocol/macrorecord.h"
#include "protocol/mouseconfig.h"
#include "protocol/mousekey.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A record read from stored JSON, written back and read again must not change: what the program saves
// is what it loads next time.
void readRecords(const QJsonObject& object) {
    const MouseConfig config = MouseConfig::fromJson(object);
    require(MouseConfig::hasRecordShape(config.toJson()));
    require(MouseConfig::fromJson(config.toJson()) == config);

    const MouseKey key = MouseKey::fromJson(object);
    require(MouseKey::hasRecordShape(key.toJson()));
    require(MouseKey::fromJson(key.toJson()) == key);

    // A macro step keeps only the members of its kind, so the first save may drop some.
    const MacroRecord macro = MacroRecord::fromJson(object);
    require(MacroRecord::fromJson(macro.toJson()).toJson() == macro.toJson());
    MacroMemoryImage::build({macro});
}

} // namespace

// Stored profiles and macro lists hold these records in objects and in lists of objects.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QJsonDocument document = QJsonDocument::fromJson(fuzzBytes(data, size));
    if (document.isObject())
        readRecords(document.object());
    for (const QJsonValue& entry : document.array())
        readRecords(entry.toObject());
    return 0;
}
