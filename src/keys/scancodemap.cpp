#include "keys/scancodemap.h"

#include <QHash>

namespace {

constexpr quint32 XkbOffset = 8;
constexpr quint32 QtExtendedBit = 0x100;
constexpr quint32 ExtendedPrefix = 0xE000;

constexpr ScanCodeMap::Key Keys[] = {
    {30, 0x1E, u"KeyA"},
    {48, 0x30, u"KeyB"},
    {46, 0x2E, u"KeyC"},
    {32, 0x20, u"KeyD"},
    {18, 0x12, u"KeyE"},
    {33, 0x21, u"KeyF"},
    {34, 0x22, u"KeyG"},
    {35, 0x23, u"KeyH"},
    {23, 0x17, u"KeyI"},
    {36, 0x24, u"KeyJ"},
    {37, 0x25, u"KeyK"},
    {38, 0x26, u"KeyL"},
    {50, 0x32, u"KeyM"},
    {49, 0x31, u"KeyN"},
    {24, 0x18, u"KeyO"},
    {25, 0x19, u"KeyP"},
    {16, 0x10, u"KeyQ"},
    {19, 0x13, u"KeyR"},
    {31, 0x1F, u"KeyS"},
    {20, 0x14, u"KeyT"},
    {22, 0x16, u"KeyU"},
    {47, 0x2F, u"KeyV"},
    {17, 0x11, u"KeyW"},
    {45, 0x2D, u"KeyX"},
    {21, 0x15, u"KeyY"},
    {44, 0x2C, u"KeyZ"},
    {2, 0x02, u"Digit1"},
    {3, 0x03, u"Digit2"},
    {4, 0x04, u"Digit3"},
    {5, 0x05, u"Digit4"},
    {6, 0x06, u"Digit5"},
    {7, 0x07, u"Digit6"},
    {8, 0x08, u"Digit7"},
    {9, 0x09, u"Digit8"},
    {10, 0x0A, u"Digit9"},
    {11, 0x0B, u"Digit0"},
    {28, 0x1C, u"Enter"},
    {1, 0x01, u"Escape"},
    {14, 0x0E, u"Backspace"},
    {15, 0x0F, u"Tab"},
    {57, 0x39, u"Space"},
    {12, 0x0C, u"Minus"},
    {13, 0x0D, u"Equal"},
    {26, 0x1A, u"BracketLeft"},
    {27, 0x1B, u"BracketRight"},
    {43, 0x2B, u"Backslash"},
    {39, 0x27, u"Semicolon"},
    {40, 0x28, u"Quote"},
    {41, 0x29, u"Backquote"},
    {51, 0x33, u"Comma"},
    {52, 0x34, u"Period"},
    {53, 0x35, u"Slash"},
    {58, 0x3A, u"CapsLock"},
    {59, 0x3B, u"F1"},
    {60, 0x3C, u"F2"},
    {61, 0x3D, u"F3"},
    {62, 0x3E, u"F4"},
    {63, 0x3F, u"F5"},
    {64, 0x40, u"F6"},
    {65, 0x41, u"F7"},
    {66, 0x42, u"F8"},
    {67, 0x43, u"F9"},
    {68, 0x44, u"F10"},
    {87, 0x57, u"F11"},
    {88, 0x58, u"F12"},
    {183, 0x64, u"F13"},
    {184, 0x65, u"F14"},
    {185, 0x66, u"F15"},
    {186, 0x67, u"F16"},
    {187, 0x68, u"F17"},
    {188, 0x69, u"F18"},
    {189, 0x6A, u"F19"},
    {190, 0x6B, u"F20"},
    {191, 0x6C, u"F21"},
    {192, 0x6D, u"F22"},
    {193, 0x6E, u"F23"},
    {194, 0x76, u"F24"},
    {99, 0xE037, u"PrintScreen"},
    {70, 0x46, u"ScrollLock"},
    // Windows reports Pause (make code E1 1D 45) as 0x45 and Num Lock (make code 45) as 0xE045.
    {119, 0x45, u"Pause"},
    {110, 0xE052, u"Insert"},
    {102, 0xE047, u"Home"},
    {104, 0xE049, u"PageUp"},
    {111, 0xE053, u"Delete"},
    {107, 0xE04F, u"End"},
    {109, 0xE051, u"PageDown"},
    {106, 0xE04D, u"ArrowRight"},
    {105, 0xE04B, u"ArrowLeft"},
    {108, 0xE050, u"ArrowDown"},
    {103, 0xE048, u"ArrowUp"},
    {69, 0xE045, u"NumLock"},
    {98, 0xE035, u"NumpadDivide"},
    {55, 0x37, u"NumpadMultiply"},
    {74, 0x4A, u"NumpadSubtract"},
    {78, 0x4E, u"NumpadAdd"},
    {96, 0xE01C, u"NumpadEnter"},
    {79, 0x4F, u"Numpad1"},
    {80, 0x50, u"Numpad2"},
    {81, 0x51, u"Numpad3"},
    {75, 0x4B, u"Numpad4"},
    {76, 0x4C, u"Numpad5"},
    {77, 0x4D, u"Numpad6"},
    {71, 0x47, u"Numpad7"},
    {72, 0x48, u"Numpad8"},
    {73, 0x49, u"Numpad9"},
    {82, 0x52, u"Numpad0"},
    {83, 0x53, u"NumpadDecimal"},
    {117, 0x59, u"NumpadEqual"},
    {121, 0x7E, u"NumpadComma"},
    {86, 0x56, u"IntlBackslash"},
    {89, 0x73, u"IntlRo"},
    {124, 0x7D, u"IntlYen"},
    {93, 0x70, u"KanaMode"},
    {92, 0x79, u"Convert"},
    {94, 0x7B, u"NonConvert"},
    {122, 0x72, u"Lang1"},
    {123, 0x71, u"Lang2"},
    {127, 0xE05D, u"ContextMenu"},
    {138, 0xE03B, u"Help"},
    {116, 0xE05E, u"Power"},
    {142, 0xE05F, u"Sleep"},
    {143, 0xE063, u"WakeUp"},
    {29, 0x1D, u"ControlLeft"},
    {42, 0x2A, u"ShiftLeft"},
    {56, 0x38, u"AltLeft"},
    {125, 0xE05B, u"MetaLeft"},
    {97, 0xE01D, u"ControlRight"},
    {54, 0x36, u"ShiftRight"},
    {100, 0xE038, u"AltRight"},
    {126, 0xE05C, u"MetaRight"},
    {113, 0xE020, u"AudioVolumeMute"},
    {114, 0xE02E, u"AudioVolumeDown"},
    {115, 0xE030, u"AudioVolumeUp"},
    {164, 0xE022, u"MediaPlayPause"},
    {166, 0xE024, u"MediaStop"},
    {163, 0xE019, u"MediaTrackNext"},
    {165, 0xE010, u"MediaTrackPrevious"},
    {171, 0xE06D, u"MediaSelect"},
    {155, 0xE06C, u"LaunchMail"},
    {140, 0xE021, u"LaunchApp2"},
    {217, 0xE065, u"BrowserSearch"},
    {172, 0xE032, u"BrowserHome"},
    {158, 0xE06A, u"BrowserBack"},
    {159, 0xE069, u"BrowserForward"},
    {128, 0xE068, u"BrowserStop"},
    {173, 0xE067, u"BrowserRefresh"},
    {156, 0xE066, u"BrowserFavorites"},
};

QHash<quint32, QString> indexBy(quint16 ScanCodeMap::Key::*code) {
    QHash<quint32, QString> index;
    for (const ScanCodeMap::Key& key : Keys) {
        if (key.*code != 0)
            index.insert(key.*code, QString::fromUtf16(key.webCode));
    }
    return index;
}

} // namespace

QString ScanCodeMap::webCodeFromEvdev(quint32 code) {
    static const QHash<quint32, QString> index = indexBy(&Key::evdev);
    return index.value(code);
}

QString ScanCodeMap::webCodeFromXkb(quint32 keycode) {
    return keycode < XkbOffset ? QString() : webCodeFromEvdev(keycode - XkbOffset);
}

QString ScanCodeMap::webCodeFromWindows(quint32 scanCode) {
    static const QHash<quint32, QString> index = indexBy(&Key::windows);
    if ((scanCode & 0xFF00) == QtExtendedBit)
        scanCode = ExtendedPrefix | (scanCode & 0xFF);
    return index.value(scanCode);
}

QString ScanCodeMap::webCodeFromNativeScanCode(quint32 nativeScanCode) {
#if defined(Q_OS_WIN)
    return webCodeFromWindows(nativeScanCode);
#elif defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Qt's X11 and Wayland backends report the XKB key code.
    return webCodeFromXkb(nativeScanCode);
#else
    Q_UNUSED(nativeScanCode);
    return {};
#endif
}

std::span<const ScanCodeMap::Key> ScanCodeMap::keys() {
    return Keys;
}
