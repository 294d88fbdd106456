#pragma once

#include <QString>
#include <QtGlobal>

#include <span>

// The physical key code (W3C UI Events `code`, "KeyA", "NumpadEnter", ...) of a key as the platform's key
// events name it natively: Linux evdev key codes (XKB key codes are those plus 8) and Windows set-1 scan
// codes. The macro recorder needs the physical key, which a key event's text or key symbol does not give.
class ScanCodeMap {
public:
    struct Key {
        quint16 evdev;   // 0: the key has no evdev code
        quint16 windows; // set-1 scan code, 0xE0xx for a key sent with the E0 prefix; 0: none
        const char16_t* webCode;
    };

    static QString webCodeFromEvdev(quint32 code);
    static QString webCodeFromXkb(quint32 keycode);
    // Takes the E0 prefix either as 0xE0xx or, as Qt reports Windows scan codes, as bit 8 (0x1xx).
    static QString webCodeFromWindows(quint32 scanCode);
    // QKeyEvent::nativeScanCode() of this platform; the empty text where the platform has no table here.
    static QString webCodeFromNativeScanCode(quint32 nativeScanCode);

    static std::span<const Key> keys();
};
