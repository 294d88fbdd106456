#include "hid/hiddevicetype.h"

#include <QLoggingCategory>

#include <algorithm>
#include <array>

Q_DECLARE_LOGGING_CATEGORY(lcHid)

namespace {

struct TypeRule {
    HidDeviceType type;
    int desktopUsage;
    int otherPage; // the usage page that counts on pages other than generic desktop; 0 for none
    std::initializer_list<int> vendorIds;
};

bool matches(const TypeRule& rule, const HidDeviceInfo& info) {
    const QList<HidCollection>& collections = *info.collections;
    const bool standard =
        std::any_of(collections.begin(), collections.end(), [&rule](const HidCollection& c) {
            if (c.usagePage == HidUsagePage::GenericDesktop)
                return c.usage == rule.desktopUsage;
            return rule.otherPage != 0 && c.usagePage == rule.otherPage;
        });
    if (standard)
        return true;
    const bool vendorCollection =
        std::any_of(collections.begin(), collections.end(),
                    [](const HidCollection& c) { return c.usagePage >= HidUsagePage::VendorDefinedStart; });
    return vendorCollection &&
           std::find(rule.vendorIds.begin(), rule.vendorIds.end(), info.vendorId) != rule.vendorIds.end();
}

} // namespace

HidDeviceType classifyHidDevice(const HidDeviceInfo& info) {
    if (!info.collections) {
        qCInfo(lcHid).noquote() << QStringLiteral("设备 ") + info.productName +
                                       QStringLiteral(" 没有 collections 属性");
        return HidDeviceType::Unknown;
    }
    static const std::array<TypeRule, 4> rules = {{
        {HidDeviceType::Mouse, HidUsage::Mouse, HidUsagePage::Button, {0xA8A4, 0xA8A5, 0x3837}},
        {HidDeviceType::Keyboard, HidUsage::Keyboard, HidUsagePage::Keyboard, {0xA8A6, 0x3837}},
        {HidDeviceType::Gamepad, HidUsage::Gamepad, 0, {}},
        {HidDeviceType::Joystick, HidUsage::Joystick, 0, {}},
    }};
    for (const TypeRule& rule : rules) {
        if (matches(rule, info))
            return rule.type;
    }
    return HidDeviceType::Unknown;
}

QString hidDeviceTypeName(HidDeviceType type) {
    switch (type) {
    case HidDeviceType::Mouse:
        return QStringLiteral("mouse");
    case HidDeviceType::Keyboard:
        return QStringLiteral("keyboard");
    case HidDeviceType::Gamepad:
        return QStringLiteral("gamepad");
    case HidDeviceType::Joystick:
        return QStringLiteral("joystick");
    case HidDeviceType::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}
