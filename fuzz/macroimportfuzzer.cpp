#include "cli/macroimportfile.h"
#include "cli/terminaltext.h"
#include "fuzzinput.h"
#include "protocol/macromemoryimage.h"
#include "session/rules/macrotypes.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

QByteArray written(const QList<MacroRecord>& macros) {
    QJsonArray array;
    for (const MacroRecord& macro : macros)
        array.append(macro.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// What the editor would have let the user make: a name it takes, a type it offers, and steps the mouse
// plays as written, each with an identity.
void requireEditable(const QList<MacroRecord>& macros) {
    require(!macros.isEmpty());
    for (const MacroRecord& macro : macros) {
        require(!macro.name.isEmpty() && macro.name.size() <= MacroRecord::MaxNameLength);
        require(std::none_of(macro.name.begin(), macro.name.end(), TerminalText::isControl));
        require(MacroTypes::values().contains(macro.type));
        for (const MacroAction& action : macro.actions) {
            require(!action.id.isEmpty());
            if (action.type == MacroAction::Delay)
                require(action.delay >= 0 && action.delay <= MacroAction::MaxDelay);
            else
                require(MacroMemoryImage::playsAsWritten(action));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parsed = MacroImportFile::parse(fuzzBytes(data, size));
    if (const auto* error = std::get_if<QString>(&parsed)) {
        require(!error->isEmpty());
        return 0;
    }
    const QList<MacroRecord>& macros = std::get<QList<MacroRecord>>(parsed);
    requireEditable(macros);
    // The list the command line appends, as it is stored, imports as itself. Stored, not as read: a step
    // keeps only the members of its kind when it is saved.
    const auto reread = MacroImportFile::parse(written(macros));
    require(std::holds_alternative<QList<MacroRecord>>(reread));
    require(written(std::get<QList<MacroRecord>>(reread)) == written(macros));
    // Whether the list fits is the appending command's to tell; the image must never overflow its slot.
    const auto image = MacroMemoryImage::build(macros);
    if (const auto* bytes = std::get_if<QByteArray>(&image))
        require(bytes->size() <= MacroMemoryImage::SlotSize);
    return 0;
}
