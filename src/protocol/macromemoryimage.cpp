#include "protocol/macromemoryimage.h"

#include "keys/keytables.h"

#include <algorithm>

namespace {

constexpr int DefaultDelay = 10; // a delay step whose time was never entered

// The platform's button numbers (0 main, 1 middle, 2 secondary, 3 back, 4 forward) as the mouse's
// button bits; anything unknown plays the main button.
quint8 mouseButtonBit(const QString& webCode) {
    if (webCode == QLatin1String("1"))
        return 0x04;
    if (webCode == QLatin1String("2"))
        return 0x02;
    if (webCode == QLatin1String("3"))
        return 0x08;
    if (webCode == QLatin1String("4"))
        return 0x10;
    return 0x01;
}

void putWord(QByteArray& bytes, int at, int value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

} // namespace

QList<MacroEvent> MacroMemoryImage::eventsOf(const MacroRecord& macro) {
    QList<MacroEvent> events;
    for (const MacroAction& step : macro.actions) {
        switch (step.type) {
        case MacroAction::Key:
            events.append({getKeyUsage(step.webCode).value_or(0), step.action, 0});
            break;
        case MacroAction::MouseButton:
            events.append({mouseButtonBit(step.webCode), step.action, 0});
            break;
        case MacroAction::Delay:
            if (!events.isEmpty()) {
                const int added = step.delay > 0 ? std::min(step.delay, MacroAction::MaxDelay) : DefaultDelay;
                MacroEvent& last = events.last();
                last.delay = std::min(last.delay + added, MacroAction::MaxDelay);
            }
            break;
        default:
            break;
        }
    }
    return events;
}

std::variant<QByteArray, MacroMemoryError> MacroMemoryImage::build(const QList<MacroRecord>& macros) {
    if (macros.size() > DirectoryEntries)
        return MacroMemoryError{MacroMemoryError::Reason::TooManyMacros, int(macros.size()),
                                DirectoryEntries};

    QList<QList<MacroEvent>> eventLists;
    qsizetype eventCount = 0;
    for (const MacroRecord& macro : macros) {
        eventLists.append(eventsOf(macro));
        eventCount += eventLists.last().size();
    }
    if (eventCount > EventCapacity)
        return MacroMemoryError{MacroMemoryError::Reason::TooManyEvents, int(eventCount), EventCapacity};

    QByteArray image(EventsOffset, '\0');
    // Delay 0, flags "last" and code 0: what a macro without events points at.
    image[EmptyMacroOffset + 2] = char(0x80);
    int offset = EventsOffset;
    for (int i = 0; i < eventLists.size(); ++i) {
        const QList<MacroEvent>& events = eventLists.at(i);
        putWord(image, 2 * i, events.isEmpty() ? EmptyMacroOffset : offset);
        for (int e = 0; e < events.size(); ++e)
            image.append(events.at(e).record(e == events.size() - 1));
        offset += int(events.size()) * MacroEvent::RecordSize;
    }
    return image;
}
