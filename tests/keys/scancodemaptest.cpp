#include "keys/scancodemap.h"

#include "keys/keytables.h"

#include <QSet>
#include <QTest>

#include <linux/input-event-codes.h>

using namespace Qt::StringLiterals;

class ScanCodeMapTest : public QObject {
    Q_OBJECT

private slots:
    void evdevCodes_data();
    void evdevCodes();
    void windowsScanCodes_data();
    void windowsScanCodes();
    void unknownCodesGiveNoKey();
    void everyMappedKeyRoundTrips();
    void nativeCodesNameOneKeyEach();
    void nativeScanCodeOfThisPlatform();
};

// Checked against the kernel's own names, so a slip in the table's numbers cannot hide.
void ScanCodeMapTest::evdevCodes_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("webCode");

    QTest::newRow("KeyA") << KEY_A << u"KeyA"_s;
    QTest::newRow("KeyB") << KEY_B << u"KeyB"_s;
    QTest::newRow("KeyC") << KEY_C << u"KeyC"_s;
    QTest::newRow("KeyD") << KEY_D << u"KeyD"_s;
    QTest::newRow("KeyE") << KEY_E << u"KeyE"_s;
    QTest::newRow("KeyF") << KEY_F << u"KeyF"_s;
    QTest::newRow("KeyG") << KEY_G << u"KeyG"_s;
    QTest::newRow("KeyH") << KEY_H << u"KeyH"_s;
    QTest::newRow("KeyI") << KEY_I << u"KeyI"_s;
    QTest::newRow("KeyJ") << KEY_J << u"KeyJ"_s;
    QTest::newRow("KeyK") << KEY_K << u"KeyK"_s;
    QTest::newRow("KeyL") << KEY_L << u"KeyL"_s;
    QTest::newRow("KeyM") << KEY_M << u"KeyM"_s;
    QTest::newRow("KeyN") << KEY_N << u"KeyN"_s;
    QTest::newRow("KeyO") << KEY_O << u"KeyO"_s;
    QTest::newRow("KeyP") << KEY_P << u"KeyP"_s;
    QTest::newRow("KeyQ") << KEY_Q << u"KeyQ"_s;
    QTest::newRow("KeyR") << KEY_R << u"KeyR"_s;
    QTest::newRow("KeyS") << KEY_S << u"KeyS"_s;
    QTest::newRow("KeyT") << KEY_T << u"KeyT"_s;
    QTest::newRow("KeyU") << KEY_U << u"KeyU"_s;
    QTest::newRow("KeyV") << KEY_V << u"KeyV"_s;
    QTest::newRow("KeyW") << KEY_W << u"KeyW"_s;
    QTest::newRow("KeyX") << KEY_X << u"KeyX"_s;
    QTest::newRow("KeyY") << KEY_Y << u"KeyY"_s;
    QTest::newRow("KeyZ") << KEY_Z << u"KeyZ"_s;
    QTest::newRow("Digit0") << KEY_0 << u"Digit0"_s;
    QTest::newRow("Digit1") << KEY_1 << u"Digit1"_s;
    QTest::newRow("Digit2") << KEY_2 << u"Digit2"_s;
    QTest::newRow("Digit3") << KEY_3 << u"Digit3"_s;
    QTest::newRow("Digit4") << KEY_4 << u"Digit4"_s;
    QTest::newRow("Digit5") << KEY_5 << u"Digit5"_s;
    QTest::newRow("Digit6") << KEY_6 << u"Digit6"_s;
    QTest::newRow("Digit7") << KEY_7 << u"Digit7"_s;
    QTest::newRow("Digit8") << KEY_8 << u"Digit8"_s;
    QTest::newRow("Digit9") << KEY_9 << u"Digit9"_s;
    QTest::newRow("Enter") << KEY_ENTER << u"Enter"_s;
    QTest::newRow("Escape") << KEY_ESC << u"Escape"_s;
    QTest::newRow("Backspace") << KEY_BACKSPACE << u"Backspace"_s;
    QTest::newRow("Tab") << KEY_TAB << u"Tab"_s;
    QTest::newRow("Space") << KEY_SPACE << u"Space"_s;
    QTest::newRow("Minus") << KEY_MINUS << u"Minus"_s;
    QTest::newRow("Equal") << KEY_EQUAL << u"Equal"_s;
    QTest::newRow("BracketLeft") << KEY_LEFTBRACE << u"BracketLeft"_s;
    QTest::newRow("BracketRight") << KEY_RIGHTBRACE << u"BracketRight"_s;
    QTest::newRow("Backslash") << KEY_BACKSLASH << u"Backslash"_s;
    QTest::newRow("Semicolon") << KEY_SEMICOLON << u"Semicolon"_s;
    QTest::newRow("Quote") << KEY_APOSTROPHE << u"Quote"_s;
    QTest::newRow("Backquote") << KEY_GRAVE << u"Backquote"_s;
    QTest::newRow("Comma") << KEY_COMMA << u"Comma"_s;
    QTest::newRow("Period") << KEY_DOT << u"Period"_s;
    QTest::newRow("Slash") << KEY_SLASH << u"Slash"_s;
    QTest::newRow("CapsLock") << KEY_CAPSLOCK << u"CapsLock"_s;
    QTest::newRow("F1") << KEY_F1 << u"F1"_s;
    QTest::newRow("F2") << KEY_F2 << u"F2"_s;
    QTest::newRow("F3") << KEY_F3 << u"F3"_s;
    QTest::newRow("F4") << KEY_F4 << u"F4"_s;
    QTest::newRow("F5") << KEY_F5 << u"F5"_s;
    QTest::newRow("F6") << KEY_F6 << u"F6"_s;
    QTest::newRow("F7") << KEY_F7 << u"F7"_s;
    QTest::newRow("F8") << KEY_F8 << u"F8"_s;
    QTest::newRow("F9") << KEY_F9 << u"F9"_s;
    QTest::newRow("F10") << KEY_F10 << u"F10"_s;
    QTest::newRow("F11") << KEY_F11 << u"F11"_s;
    QTest::newRow("F12") << KEY_F12 << u"F12"_s;
    QTest::newRow("F13") << KEY_F13 << u"F13"_s;
    QTest::newRow("F14") << KEY_F14 << u"F14"_s;
    QTest::newRow("F15") << KEY_F15 << u"F15"_s;
    QTest::newRow("F16") << KEY_F16 << u"F16"_s;
    QTest::newRow("F17") << KEY_F17 << u"F17"_s;
    QTest::newRow("F18") << KEY_F18 << u"F18"_s;
    QTest::newRow("F19") << KEY_F19 << u"F19"_s;
    QTest::newRow("F20") << KEY_F20 << u"F20"_s;
    QTest::newRow("F21") << KEY_F21 << u"F21"_s;
    QTest::newRow("F22") << KEY_F22 << u"F22"_s;
    QTest::newRow("F23") << KEY_F23 << u"F23"_s;
    QTest::newRow("F24") << KEY_F24 << u"F24"_s;
    QTest::newRow("PrintScreen") << KEY_SYSRQ << u"PrintScreen"_s;
    QTest::newRow("ScrollLock") << KEY_SCROLLLOCK << u"ScrollLock"_s;
    QTest::newRow("Pause") << KEY_PAUSE << u"Pause"_s;
    QTest::newRow("Insert") << KEY_INSERT << u"Insert"_s;
    QTest::newRow("Home") << KEY_HOME << u"Home"_s;
    QTest::newRow("PageUp") << KEY_PAGEUP << u"PageUp"_s;
    QTest::newRow("Delete") << KEY_DELETE << u"Delete"_s;
    QTest::newRow("End") << KEY_END << u"End"_s;
    QTest::newRow("PageDown") << KEY_PAGEDOWN << u"PageDown"_s;
    QTest::newRow("ArrowRight") << KEY_RIGHT << u"ArrowRight"_s;
    QTest::newRow("ArrowLeft") << KEY_LEFT << u"ArrowLeft"_s;
    QTest::newRow("ArrowDown") << KEY_DOWN << u"ArrowDown"_s;
    QTest::newRow("ArrowUp") << KEY_UP << u"ArrowUp"_s;
    QTest::newRow("NumLock") << KEY_NUMLOCK << u"NumLock"_s;
    QTest::newRow("NumpadDivide") << KEY_KPSLASH << u"NumpadDivide"_s;
    QTest::newRow("NumpadMultiply") << KEY_KPASTERISK << u"NumpadMultiply"_s;
    QTest::newRow("NumpadSubtract") << KEY_KPMINUS << u"NumpadSubtract"_s;
    QTest::newRow("NumpadAdd") << KEY_KPPLUS << u"NumpadAdd"_s;
    QTest::newRow("NumpadEnter") << KEY_KPENTER << u"NumpadEnter"_s;
    QTest::newRow("Numpad0") << KEY_KP0 << u"Numpad0"_s;
    QTest::newRow("Numpad1") << KEY_KP1 << u"Numpad1"_s;
    QTest::newRow("Numpad2") << KEY_KP2 << u"Numpad2"_s;
    QTest::newRow("Numpad3") << KEY_KP3 << u"Numpad3"_s;
    QTest::newRow("Numpad4") << KEY_KP4 << u"Numpad4"_s;
    QTest::newRow("Numpad5") << KEY_KP5 << u"Numpad5"_s;
    QTest::newRow("Numpad6") << KEY_KP6 << u"Numpad6"_s;
    QTest::newRow("Numpad7") << KEY_KP7 << u"Numpad7"_s;
    QTest::newRow("Numpad8") << KEY_KP8 << u"Numpad8"_s;
    QTest::newRow("Numpad9") << KEY_KP9 << u"Numpad9"_s;
    QTest::newRow("NumpadDecimal") << KEY_KPDOT << u"NumpadDecimal"_s;
    QTest::newRow("NumpadEqual") << KEY_KPEQUAL << u"NumpadEqual"_s;
    QTest::newRow("NumpadComma") << KEY_KPCOMMA << u"NumpadComma"_s;
    QTest::newRow("ContextMenu") << KEY_COMPOSE << u"ContextMenu"_s;
    QTest::newRow("Help") << KEY_HELP << u"Help"_s;
    QTest::newRow("IntlRo") << KEY_RO << u"IntlRo"_s;
    QTest::newRow("IntlYen") << KEY_YEN << u"IntlYen"_s;
    QTest::newRow("AudioVolumeMute") << KEY_MUTE << u"AudioVolumeMute"_s;
    QTest::newRow("AudioVolumeUp") << KEY_VOLUMEUP << u"AudioVolumeUp"_s;
    QTest::newRow("AudioVolumeDown") << KEY_VOLUMEDOWN << u"AudioVolumeDown"_s;
    QTest::newRow("ControlLeft") << KEY_LEFTCTRL << u"ControlLeft"_s;
    QTest::newRow("ShiftLeft") << KEY_LEFTSHIFT << u"ShiftLeft"_s;
    QTest::newRow("AltLeft") << KEY_LEFTALT << u"AltLeft"_s;
    QTest::newRow("MetaLeft") << KEY_LEFTMETA << u"MetaLeft"_s;
    QTest::newRow("ControlRight") << KEY_RIGHTCTRL << u"ControlRight"_s;
    QTest::newRow("ShiftRight") << KEY_RIGHTSHIFT << u"ShiftRight"_s;
    QTest::newRow("AltRight") << KEY_RIGHTALT << u"AltRight"_s;
    QTest::newRow("MetaRight") << KEY_RIGHTMETA << u"MetaRight"_s;
    QTest::newRow("IntlBackslash") << KEY_102ND << u"IntlBackslash"_s;
    QTest::newRow("KanaMode") << KEY_KATAKANAHIRAGANA << u"KanaMode"_s;
    QTest::newRow("Convert") << KEY_HENKAN << u"Convert"_s;
    QTest::newRow("NonConvert") << KEY_MUHENKAN << u"NonConvert"_s;
    QTest::newRow("Lang1") << KEY_HANGEUL << u"Lang1"_s;
    QTest::newRow("Lang2") << KEY_HANJA << u"Lang2"_s;
    QTest::newRow("Power") << KEY_POWER << u"Power"_s;
    QTest::newRow("Sleep") << KEY_SLEEP << u"Sleep"_s;
    QTest::newRow("WakeUp") << KEY_WAKEUP << u"WakeUp"_s;
    QTest::newRow("MediaPlayPause") << KEY_PLAYPAUSE << u"MediaPlayPause"_s;
    QTest::newRow("MediaStop") << KEY_STOPCD << u"MediaStop"_s;
    QTest::newRow("MediaTrackNext") << KEY_NEXTSONG << u"MediaTrackNext"_s;
    QTest::newRow("MediaTrackPrevious") << KEY_PREVIOUSSONG << u"MediaTrackPrevious"_s;
    QTest::newRow("MediaSelect") << KEY_CONFIG << u"MediaSelect"_s;
    QTest::newRow("LaunchMail") << KEY_MAIL << u"LaunchMail"_s;
    QTest::newRow("LaunchApp2") << KEY_CALC << u"LaunchApp2"_s;
    QTest::newRow("BrowserSearch") << KEY_SEARCH << u"BrowserSearch"_s;
    QTest::newRow("BrowserHome") << KEY_HOMEPAGE << u"BrowserHome"_s;
    QTest::newRow("BrowserBack") << KEY_BACK << u"BrowserBack"_s;
    QTest::newRow("BrowserForward") << KEY_FORWARD << u"BrowserForward"_s;
    QTest::newRow("BrowserStop") << KEY_STOP << u"BrowserStop"_s;
    QTest::newRow("BrowserRefresh") << KEY_REFRESH << u"BrowserRefresh"_s;
    QTest::newRow("BrowserFavorites") << KEY_BOOKMARKS << u"BrowserFavorites"_s;
}

void ScanCodeMapTest::evdevCodes() {
    QFETCH(int, code);
    QFETCH(QString, webCode);
    QCOMPARE(ScanCodeMap::webCodeFromEvdev(code), webCode);
    QCOMPARE(ScanCodeMap::webCodeFromXkb(code + 8), webCode);
}

// The keys whose set-1 codes are easy to get wrong: those that share a code but for the E0 prefix, and
// those whose codes lie outside the common block.
void ScanCodeMapTest::windowsScanCodes_data() {
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<QString>("webCode");

    QTest::newRow("enter") << 0x1C << u"Enter"_s;
    QTest::newRow("keypad enter") << 0xE01C << u"NumpadEnter"_s;
    QTest::newRow("keypad enter as Qt reports it") << 0x11C << u"NumpadEnter"_s;
    QTest::newRow("left control") << 0x1D << u"ControlLeft"_s;
    QTest::newRow("right control") << 0xE01D << u"ControlRight"_s;
    QTest::newRow("right alt") << 0xE038 << u"AltRight"_s;
    QTest::newRow("slash") << 0x35 << u"Slash"_s;
    QTest::newRow("keypad divide") << 0xE035 << u"NumpadDivide"_s;
    QTest::newRow("keypad multiply") << 0x37 << u"NumpadMultiply"_s;
    QTest::newRow("print screen") << 0xE037 << u"PrintScreen"_s;
    QTest::newRow("pause has no prefix") << 0x45 << u"Pause"_s;
    QTest::newRow("num lock has the prefix") << 0xE045 << u"NumLock"_s;
    QTest::newRow("num lock as Qt reports it") << 0x145 << u"NumLock"_s;
    QTest::newRow("keypad 7") << 0x47 << u"Numpad7"_s;
    QTest::newRow("home") << 0xE047 << u"Home"_s;
    QTest::newRow("keypad decimal") << 0x53 << u"NumpadDecimal"_s;
    QTest::newRow("delete") << 0xE053 << u"Delete"_s;
    QTest::newRow("delete as Qt reports it") << 0x153 << u"Delete"_s;
    QTest::newRow("left windows") << 0xE05B << u"MetaLeft"_s;
    QTest::newRow("context menu") << 0xE05D << u"ContextMenu"_s;
    QTest::newRow("F11") << 0x57 << u"F11"_s;
    QTest::newRow("F13") << 0x64 << u"F13"_s;
    QTest::newRow("F23") << 0x6E << u"F23"_s;
    QTest::newRow("F24 stands apart") << 0x76 << u"F24"_s;
    QTest::newRow("keypad equal") << 0x59 << u"NumpadEqual"_s;
    QTest::newRow("ro") << 0x73 << u"IntlRo"_s;
    QTest::newRow("yen") << 0x7D << u"IntlYen"_s;
    QTest::newRow("keypad comma") << 0x7E << u"NumpadComma"_s;
    QTest::newRow("help") << 0xE03B << u"Help"_s;
    QTest::newRow("F1 without the prefix") << 0x3B << u"F1"_s;
    QTest::newRow("volume up") << 0xE030 << u"AudioVolumeUp"_s;
    QTest::newRow("volume down") << 0xE02E << u"AudioVolumeDown"_s;
    QTest::newRow("mute") << 0xE020 << u"AudioVolumeMute"_s;
}

void ScanCodeMapTest::windowsScanCodes() {
    QFETCH(int, scanCode);
    QFETCH(QString, webCode);
    QCOMPARE(ScanCodeMap::webCodeFromWindows(scanCode), webCode);
}

void ScanCodeMapTest::unknownCodesGiveNoKey() {
    for (const quint32 code : {0u, 84u, 255u, 0xFFFFu})
        QVERIFY2(ScanCodeMap::webCodeFromEvdev(code).isEmpty(), qPrintable(QString::number(code)));
    for (quint32 code = 0; code < 8; ++code)
        QVERIFY2(ScanCodeMap::webCodeFromXkb(code).isEmpty(), qPrintable(QString::number(code)));
    for (const quint32 code : {0u, 0x54u, 0xE0FFu, 0x1FFu, 0xE11Du, 0xE01Eu, 0x21Cu})
        QVERIFY2(ScanCodeMap::webCodeFromWindows(code).isEmpty(), qPrintable(QString::number(code, 16)));
}

// Every physical key the key tables know is produced by both platforms' codes, and a recorded key
// reaches the usage the mouse is sent.
void ScanCodeMapTest::everyMappedKeyRoundTrips() {
    QHash<QString, ScanCodeMap::Key> byWebCode;
    for (const ScanCodeMap::Key& key : ScanCodeMap::keys())
        byWebCode.insert(QString::fromUtf16(key.webCode), key);

    // Legacy names of the Windows keys, which no current platform reports.
    const QSet<QString> legacy{u"OSLeft"_s, u"OSRight"_s};
    for (auto it = webCodeMap().constBegin(); it != webCodeMap().constEnd(); ++it) {
        const QString& webCode = it.key();
        if (legacy.contains(webCode))
            continue;
        const auto key = byWebCode.constFind(webCode);
        QVERIFY2(key != byWebCode.constEnd(), qPrintable(webCode));
        QVERIFY2(key->evdev != 0 && key->windows != 0, qPrintable(webCode));
        QCOMPARE(ScanCodeMap::webCodeFromEvdev(key->evdev), webCode);
        QCOMPARE(ScanCodeMap::webCodeFromXkb(key->evdev + 8u), webCode);
        QCOMPARE(ScanCodeMap::webCodeFromWindows(key->windows), webCode);
        if ((key->windows & 0xFF00) == 0xE000)
            QCOMPARE(ScanCodeMap::webCodeFromWindows(0x100u | (key->windows & 0xFFu)), webCode);
        QCOMPARE(getKeyUsage(ScanCodeMap::webCodeFromEvdev(key->evdev)),
                 std::optional<quint8>(keyCodeTable().value(*it)));
    }
}

void ScanCodeMapTest::nativeCodesNameOneKeyEach() {
    QSet<quint16> evdev;
    QSet<quint16> windows;
    QSet<QString> webCodes;
    for (const ScanCodeMap::Key& key : ScanCodeMap::keys()) {
        const QString webCode = QString::fromUtf16(key.webCode);
        QVERIFY2(!webCodes.contains(webCode), qPrintable(webCode));
        QVERIFY2(key.evdev == 0 || !evdev.contains(key.evdev), qPrintable(webCode));
        QVERIFY2(key.windows == 0 || !windows.contains(key.windows), qPrintable(webCode));
        QVERIFY2(key.windows <= 0xFF || (key.windows & 0xFF00) == 0xE000, qPrintable(webCode));
        webCodes.insert(webCode);
        evdev.insert(key.evdev);
        windows.insert(key.windows);
    }
}

void ScanCodeMapTest::nativeScanCodeOfThisPlatform() {
    // Qt on Linux reports XKB key codes: the evdev code plus 8.
    QCOMPARE(ScanCodeMap::webCodeFromNativeScanCode(KEY_A + 8), u"KeyA"_s);
    QCOMPARE(ScanCodeMap::webCodeFromNativeScanCode(KEY_KPENTER + 8), u"NumpadEnter"_s);
    QCOMPARE(ScanCodeMap::webCodeFromNativeScanCode(0), QString());
}

QTEST_GUILESS_MAIN(ScanCodeMapTest)
#include "scancodemaptest.moc"
