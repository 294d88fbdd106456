#include "session/onboardprofile.h"

#include <array>

namespace {

struct KeyRow {
    const char16_t* name;
    const char16_t* lang;
    quint8 type;
    quint8 code1;
};

// In button order; index and keyValue are the position.
constexpr std::array<KeyRow, 10> Keys{{
    {u"leftButton", u"102", 32, 1},
    {u"rightButton", u"104", 32, 2},
    {u"middleButton", u"105", 32, 4},
    {u"backward", u"107", 32, 8},
    {u"forward", u"106", 32, 16},
    {u"110_dpi", u"110_dpi", 33, 85},
    {u"108", u"108", 33, 170},
    {u"109", u"109", 33, 170},
    {u"111_dpisubtract", u"111_dpisubtract", 33, 170},
    {u"fireKey", u"fireKey", 33, 97},
}};

} // namespace

ProfileRecord OnboardProfile::record() {
    ProfileRecord onboard{Name.toString(), true, {}, MouseConfig::blankBlockDefaults()};
    for (int i = 0; i < int(Keys.size()); ++i) {
        const KeyRow& row = Keys.at(i);
        MouseKey key;
        key.index = i;
        key.keyValue = i;
        key.keyName = QString::fromUtf16(row.name);
        key.lang = QString::fromUtf16(row.lang);
        key.setFunction({row.type, row.code1, 0, 0});
        onboard.mouseKeys.append(key);
    }
    return onboard;
}
