#include "keys/keytables.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {

QString letter(int index) {
    return QString(QChar(u'A' + index));
}

QHash<QString, quint8> buildKeyCodeTable() {
    QHash<QString, quint8> table;
    for (int i = 0; i < 26; ++i)
        table.insert(u"KC_"_s + letter(i), quint8(4 + i));
    for (int digit = 1; digit <= 9; ++digit)
        table.insert(u"KC_%1"_s.arg(digit), quint8(29 + digit));
    table.insert(u"KC_0"_s, 39);
    for (int f = 1; f <= 12; ++f)
        table.insert(u"KC_F%1"_s.arg(f), quint8(57 + f));
    for (int f = 13; f <= 24; ++f)
        table.insert(u"KC_F%1"_s.arg(f), quint8(91 + f));
    for (int digit = 1; digit <= 9; ++digit)
        table.insert(u"KC_P%1"_s.arg(digit), quint8(88 + digit));
    table.insert(u"KC_P0"_s, 98);
    const std::pair<QString, quint8> named[] = {
        {u"KC_ENT"_s, 40},
        {u"KC_ESC"_s, 41},
        {u"KC_BSPC"_s, 42},
        {u"KC_TAB"_s, 43},
        {u"KC_SPC"_s, 44},
        {u"KC_MINS"_s, 45},
        {u"KC_EQL"_s, 46},
        {u"KC_LBRC"_s, 47},
        {u"KC_RBRC"_s, 48},
        {u"KC_BSLS"_s, 49},
        {u"KC_SCLN"_s, 51},
        {u"KC_QUOT"_s, 52},
        {u"KC_GRV"_s, 53},
        {u"KC_COMM"_s, 54},
        {u"KC_DOT"_s, 55},
        {u"KC_SLSH"_s, 56},
        {u"KC_CAPS"_s, 57},
        {u"KC_PSCR"_s, 70},
        {u"KC_SLCK"_s, 71},
        {u"KC_PAUS"_s, 72},
        {u"KC_INS"_s, 73},
        {u"KC_HOME"_s, 74},
        {u"KC_PGUP"_s, 75},
        {u"KC_DEL"_s, 76},
        {u"KC_END"_s, 77},
        {u"KC_PGDN"_s, 78},
        {u"KC_RGHT"_s, 79},
        {u"KC_LEFT"_s, 80},
        {u"KC_DOWN"_s, 81},
        {u"KC_UP"_s, 82},
        {u"KC_NLCK"_s, 83},
        {u"KC_PSLS"_s, 84},
        {u"KC_PAST"_s, 85},
        {u"KC_PMNS"_s, 86},
        {u"KC_PPLS"_s, 87},
        {u"KC_PENT"_s, 88},
        {u"KC_PDOT"_s, 99},
        {u"KC_APP"_s, 101},
        {u"KC_PEQL"_s, 103},
        {u"KC_HELP"_s, 117},
        {u"KC_RO"_s, 135},
        {u"KC_JYEN"_s, 137},
        // The mouse's firmware takes these for mute and volume, not the keyboard page's 127 to 129.
        {u"KC_MUTE"_s, 168},
        {u"KC_VOLU"_s, 169},
        {u"KC_VOLD"_s, 170},
        {u"KC_LCTL"_s, 224},
        {u"KC_LSFT"_s, 225},
        {u"KC_LALT"_s, 226},
        {u"KC_LGUI"_s, 227},
        {u"KC_RCTL"_s, 228},
        {u"KC_RSFT"_s, 229},
        {u"KC_RALT"_s, 230},
        {u"KC_RGUI"_s, 231},
    };
    for (const auto& [name, usage] : named)
        table.insert(name, usage);
    return table;
}

QHash<QString, QString> buildWebCodeMap() {
    QHash<QString, QString> map;
    for (int i = 0; i < 26; ++i)
        map.insert(u"Key"_s + letter(i), u"KC_"_s + letter(i));
    for (int digit = 0; digit <= 9; ++digit) {
        map.insert(u"Digit%1"_s.arg(digit), u"KC_%1"_s.arg(digit));
        map.insert(u"Numpad%1"_s.arg(digit), u"KC_P%1"_s.arg(digit));
    }
    for (int f = 1; f <= 24; ++f)
        map.insert(u"F%1"_s.arg(f), u"KC_F%1"_s.arg(f));
    const std::pair<QString, QString> named[] = {
        {u"Comma"_s, u"KC_COMM"_s},
        {u"Period"_s, u"KC_DOT"_s},
        {u"Semicolon"_s, u"KC_SCLN"_s},
        {u"Quote"_s, u"KC_QUOT"_s},
        {u"BracketLeft"_s, u"KC_LBRC"_s},
        {u"BracketRight"_s, u"KC_RBRC"_s},
        {u"Backspace"_s, u"KC_BSPC"_s},
        {u"Backquote"_s, u"KC_GRV"_s},
        {u"Slash"_s, u"KC_SLSH"_s},
        {u"Backslash"_s, u"KC_BSLS"_s},
        {u"Minus"_s, u"KC_MINS"_s},
        {u"Equal"_s, u"KC_EQL"_s},
        {u"IntlRo"_s, u"KC_RO"_s},
        {u"IntlYen"_s, u"KC_JYEN"_s},
        {u"AltLeft"_s, u"KC_LALT"_s},
        {u"AltRight"_s, u"KC_RALT"_s},
        {u"CapsLock"_s, u"KC_CAPS"_s},
        {u"ControlLeft"_s, u"KC_LCTL"_s},
        {u"ControlRight"_s, u"KC_RCTL"_s},
        {u"MetaLeft"_s, u"KC_LGUI"_s},
        {u"OSLeft"_s, u"KC_LGUI"_s},
        {u"MetaRight"_s, u"KC_RGUI"_s},
        {u"OSRight"_s, u"KC_RGUI"_s},
        {u"ShiftLeft"_s, u"KC_LSFT"_s},
        {u"ShiftRight"_s, u"KC_RSFT"_s},
        {u"ContextMenu"_s, u"KC_APP"_s},
        {u"Enter"_s, u"KC_ENT"_s},
        {u"Space"_s, u"KC_SPC"_s},
        {u"Tab"_s, u"KC_TAB"_s},
        {u"Delete"_s, u"KC_DEL"_s},
        {u"End"_s, u"KC_END"_s},
        {u"Help"_s, u"KC_HELP"_s},
        {u"Home"_s, u"KC_HOME"_s},
        {u"Insert"_s, u"KC_INS"_s},
        {u"PageDown"_s, u"KC_PGDN"_s},
        {u"PageUp"_s, u"KC_PGUP"_s},
        {u"ArrowDown"_s, u"KC_DOWN"_s},
        {u"ArrowLeft"_s, u"KC_LEFT"_s},
        {u"ArrowRight"_s, u"KC_RGHT"_s},
        {u"ArrowUp"_s, u"KC_UP"_s},
        {u"Escape"_s, u"KC_ESC"_s},
        {u"PrintScreen"_s, u"KC_PSCR"_s},
        {u"ScrollLock"_s, u"KC_SLCK"_s},
        {u"Pause"_s, u"KC_PAUS"_s},
        {u"AudioVolumeUp"_s, u"KC_VOLU"_s},
        {u"AudioVolumeDown"_s, u"KC_VOLD"_s},
        {u"AudioVolumeMute"_s, u"KC_MUTE"_s},
        {u"NumLock"_s, u"KC_NLCK"_s},
        {u"NumpadAdd"_s, u"KC_PPLS"_s},
        // The keypad comma is sent as the main comma key: the firmware knows no keypad comma.
        {u"NumpadComma"_s, u"KC_COMM"_s},
        {u"NumpadDecimal"_s, u"KC_PDOT"_s},
        {u"NumpadDivide"_s, u"KC_PSLS"_s},
        {u"NumpadEnter"_s, u"KC_PENT"_s},
        {u"NumpadEqual"_s, u"KC_PEQL"_s},
        {u"NumpadMultiply"_s, u"KC_PAST"_s},
        {u"NumpadSubtract"_s, u"KC_PMNS"_s},
    };
    for (const auto& [code, name] : named)
        map.insert(code, name);
    return map;
}

QHash<QString, QString> buildKeyLabelTable() {
    QHash<QString, QString> table;
    for (int i = 0; i < 26; ++i)
        table.insert(u"KC_"_s + letter(i), letter(i));
    const QString shiftedDigits = u")!@#$%^&*("_s;
    for (int digit = 0; digit <= 9; ++digit) {
        table.insert(u"KC_%1"_s.arg(digit), u"%1 %2"_s.arg(digit).arg(shiftedDigits.at(digit)));
        table.insert(u"KC_P%1"_s.arg(digit), u"Num %1"_s.arg(digit));
    }
    for (int f = 1; f <= 13; ++f)
        table.insert(u"KC_F%1"_s.arg(f), u"F%1"_s.arg(f));
    const std::pair<QString, QString> named[] = {
        {u"KC_ENT"_s, u"ENTER"_s},  {u"KC_ESC"_s, u"ESC"_s},   {u"KC_BSPC"_s, u"BACKSPACE"_s},
        {u"KC_TAB"_s, u"TAB"_s},    {u"KC_SPC"_s, u"SPACE"_s}, {u"KC_MINS"_s, u"- _"_s},
        {u"KC_EQL"_s, u"= +"_s},    {u"KC_LBRC"_s, u"[ {"_s},  {u"KC_RBRC"_s, u"] }"_s},
        {u"KC_BSLS"_s, u"\\ |"_s},  {u"KC_SCLN"_s, u"; :"_s},  {u"KC_QUOT"_s, u"' \""_s},
        {u"KC_GRV"_s, u"`"_s},      {u"KC_COMM"_s, u", <"_s},  {u"KC_DOT"_s, u". >"_s},
        {u"KC_SLSH"_s, u"/ ?"_s},   {u"KC_CAPS"_s, u"CAPS"_s}, {u"KC_PSCR"_s, u"PR"_s},
        {u"KC_SLCK"_s, u"SC"_s},    {u"KC_PAUS"_s, u"PS"_s},   {u"KC_INS"_s, u"INS"_s},
        {u"KC_HOME"_s, u"HOME"_s},  {u"KC_PGUP"_s, u"PGUP"_s}, {u"KC_DEL"_s, u"DEL"_s},
        {u"KC_END"_s, u"END"_s},    {u"KC_PGDN"_s, u"PGDN"_s}, {u"KC_RGHT"_s, u"→"_s},
        {u"KC_LEFT"_s, u"←"_s},     {u"KC_DOWN"_s, u"↓"_s},    {u"KC_UP"_s, u"↑"_s},
        {u"KC_NLCK"_s, u"N.Lck"_s}, {u"KC_PSLS"_s, u"÷"_s},    {u"KC_PAST"_s, u"×"_s},
        {u"KC_PMNS"_s, u"-"_s},     {u"KC_PPLS"_s, u"+"_s},    {u"KC_PENT"_s, u"N.Ent"_s},
        {u"KC_PDOT"_s, u"."_s},     {u"KC_PEQL"_s, u"="_s},    {u"KC_APP"_s, u"MENU"_s},
        {u"KC_HELP"_s, u"Help"_s},  {u"KC_RO"_s, u"/"_s},      {u"KC_LALT"_s, u"ALT"_s},
        {u"KC_RALT"_s, u"ALT"_s},   {u"KC_LCTL"_s, u"CTRL"_s}, {u"KC_RCTL"_s, u"CTRL"_s},
        {u"KC_LGUI"_s, u"WIN"_s},   {u"KC_RGUI"_s, u"WIN"_s},  {u"KC_LSFT"_s, u"SHIFT"_s},
        {u"KC_RSFT"_s, u"SHIFT"_s}, {u"KC_VOLU"_s, u"Vol+"_s}, {u"KC_VOLD"_s, u"Vol-"_s},
        {u"KC_MUTE"_s, u"Mute"_s},
    };
    for (const auto& [name, label] : named)
        table.insert(name, label);
    return table;
}

} // namespace

const QHash<QString, quint8>& keyCodeTable() {
    static const QHash<QString, quint8> table = buildKeyCodeTable();
    return table;
}

const QHash<QString, QString>& webCodeMap() {
    static const QHash<QString, QString> map = buildWebCodeMap();
    return map;
}

const QHash<QString, QString>& keyLabelTable() {
    static const QHash<QString, QString> table = buildKeyLabelTable();
    return table;
}

std::optional<quint8> getKeyUsage(const QString& webCode) {
    const auto name = webCodeMap().constFind(webCode);
    if (name == webCodeMap().constEnd())
        return std::nullopt;
    const auto usage = keyCodeTable().constFind(*name);
    if (usage == keyCodeTable().constEnd())
        return std::nullopt;
    return *usage;
}

QString getKeyLabel(const QString& webCode) {
    return keyLabelTable().value(webCodeMap().value(webCode));
}

QStringList getModifierNames(quint8 modifiers) {
    // Each pair is the left and the right key's bit of the HID modifier byte.
    static const std::pair<quint8, QString> order[] = {
        {0x11, u"CTRL"_s},
        {0x88, u"WIN"_s},
        {0x44, u"ALT"_s},
        {0x22, u"SHIFT"_s},
    };
    QStringList names;
    for (const auto& [bits, name] : order) {
        if (modifiers & bits)
            names.append(name);
    }
    return names;
}
