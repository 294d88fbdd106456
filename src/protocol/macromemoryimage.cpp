#include "protocol/macromemoryimage.h"

#include "keys/keytables.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr int DefaultDelay = 10; // a delay step whose time was never entered

struct ButtonBit {
    QLatin1String webCode;
    quint8 bit;
};

// The platform's button numbers and the mouse's button bits; the first is the main button.
constexpr std::array ButtonBits{ButtonBit{QLatin1String("0"), 0x01}, ButtonBit{QLatin1String("1"), 0x04},
                                ButtonBit{QLatin1String("2"), 0x02}, ButtonBit{QLatin1String("3"), 0x08},
                                ButtonBit{QLatin1String("4"), 0x10}};

std::optional<quint8> buttonBit(const QString& webCode) {
    const auto found =
        std::find_if(ButtonBits.begin(), ButtonBits.end(),
                     [&webCode](const ButtonBit& button) { return button.webCode == webCode; });
    if (found == ButtonBits.end())
        return std::nullopt;
    return found->bit;
}

void putWord(QByteArray& bytes, int at, int value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

// Every macro's events, worked out once for both the count and the image.
QList<QList<MacroEvent>> eventListsOf(const QList<MacroRecord>& macros) {
    QList<QList<MacroEvent>> lists;
    lists.reserve(macros.size());
    for (const MacroRecord& macro : macros)
        lists.append(MacroMemoryImage::eventsOf(macro));
    return lists;
}

int countOf(const QList<QList<MacroEvent>>& lists) {
    qsizetype count = 0;
    for (const QList<MacroEvent>& events : lists)
        count += events.size();
    return int(count);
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
            events.append({buttonBit(step.webCode).value_or(ButtonBits.front().bit), step.action, 0});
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

const QStringList& MacroMemoryImage::mouseButtons() {
    static const QStringList codes = [] {
        QStringList list;
        for (const ButtonBit& button : ButtonBits)
            list.append(button.webCode);
        return list;
    }();
    return codes;
}

bool MacroMemoryImage::playsAsWritten(const MacroAction& action) {
    switch (action.type) {
    case MacroAction::Key:
        return getKeyUsage(action.webCode).has_value();
    case MacroAction::MouseButton:
        return buttonBit(action.webCode).has_value();
    case MacroAction::Delay:
        return true;
    default:
        return false;
    }
}

int MacroMemoryImage::eventCount(const QList<MacroRecord>& macros) {
    return countOf(eventListsOf(macros));
}

std::variant<QByteArray, MacroMemoryError> MacroMemoryImage::build(const QList<MacroRecord>& macros) {
    if (macros.size() > DirectoryEntries)
        return MacroMemoryError{MacroMemoryError::Reason::TooManyMacros, int(macros.size()),
                                DirectoryEntries};

    const QList<QList<MacroEvent>> eventLists = eventListsOf(macros);
    if (const int events = countOf(eventLists); events > EventCapacity)
        return MacroMemoryError{MacroMemoryError::Reason::TooManyEvents, events, EventCapacity};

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
