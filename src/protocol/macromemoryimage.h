#pragma once

#include "protocol/macroevent.h"
#include "protocol/macromemoryerror.h"
#include "protocol/macrorecord.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <variant>

// The image of a whole macro list as it is written into one slot of the mouse's macro memory: a
// directory of 32 little-endian offsets, a shared record for macros without events, then every
// macro's event records without gaps.
class MacroMemoryImage {
public:
    static constexpr int SlotSize = 2048;
    static constexpr int DirectoryEntries = 32;
    static constexpr int EmptyMacroOffset = 2 * DirectoryEntries;
    static constexpr int EventsOffset = EmptyMacroOffset + MacroEvent::RecordSize;
    static constexpr int EventCapacity = (SlotSize - EventsOffset) / MacroEvent::RecordSize;

    // The image, or the reason it cannot be built: more macros than directory entries, or more events
    // than the slot holds.
    static std::variant<QByteArray, MacroMemoryError> build(const QList<MacroRecord>& macros);

    // The events the list's image holds, of EventCapacity: what the macro editor shows as the space used.
    static int eventCount(const QList<MacroRecord>& macros);

    // A macro's key and mouse-button actions as events, each delay action added to the event before it;
    // a key the mouse has no usage for (or one never captured) is sent as usage 0, a button it does not
    // have as its main button.
    static QList<MacroEvent> eventsOf(const MacroRecord& macro);

    // The platform's button numbers the mouse has, as a mouse-button action names them: "0" main,
    // "1" middle, "2" secondary, "3" back, "4" forward.
    static const QStringList& mouseButtons();
    // Whether the mouse plays the action as it is written, rather than as usage 0 or the main button.
    // Steps the editor never captured are sent all the same; a list from elsewhere is checked first.
    static bool playsAsWritten(const MacroAction& action);
};
