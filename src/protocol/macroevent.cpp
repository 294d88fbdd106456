#include "protocol/macroevent.h"

#include "protocol/macroaction.h"

#include <algorithm>

namespace {

constexpr int FirstModifierUsage = 224;
constexpr quint8 ModifierKind = 1;
constexpr quint8 KeyKind = 2;
constexpr quint8 MouseKind = 3;
constexpr quint8 PressFlag = 0x40;
constexpr quint8 LastFlag = 0x80;

bool isMouse(const QString& action) {
    return action == QLatin1String("mousedown") || action == QLatin1String("mouseup");
}

bool isPress(const QString& action) {
    return action == QLatin1String("keydown") || action == QLatin1String("mousedown");
}

} // namespace

QByteArray MacroEvent::record(bool last) const {
    const int wait = delay <= 0 ? MinDelay : std::min(delay, MacroAction::MaxDelay);
    const bool modifier = code >= FirstModifierUsage;
    quint8 flags = modifier ? ModifierKind : isMouse(action) ? MouseKind : KeyKind;
    if (isPress(action))
        flags |= PressFlag;
    if (last)
        flags |= LastFlag;
    // Modifiers travel as their bit of the HID modifier byte.
    const quint8 codeByte = modifier ? quint8(1u << (code & 0x0F)) : quint8(code);
    QByteArray bytes(RecordSize, '\0');
    bytes[0] = char(wait & 0xFF);
    bytes[1] = char(wait >> 8);
    bytes[2] = char(flags);
    bytes[3] = char(codeByte);
    return bytes;
}
