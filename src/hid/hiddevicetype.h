#pragma once

#include "hid/hidtypes.h"

#include <QString>

// What kind of device an interface is, from its collections and, for the maker's own interfaces whose
// command collection is vendor-defined, from its vendor id.
enum class HidDeviceType { Mouse, Keyboard, Gamepad, Joystick, Unknown };

namespace HidUsagePage {
constexpr int GenericDesktop = 1;
constexpr int Keyboard = 7;
constexpr int Button = 9;
constexpr int VendorDefinedStart = 0xFF00;
} // namespace HidUsagePage

namespace HidUsage {
constexpr int Pointer = 1;
constexpr int Mouse = 2;
constexpr int Joystick = 4;
constexpr int Gamepad = 5;
constexpr int Keyboard = 6;
constexpr int Keypad = 7;
} // namespace HidUsage

// Mouse before keyboard before gamepad before joystick: an interface that passes two tests is the first.
HidDeviceType classifyHidDevice(const HidDeviceInfo& info);

// "mouse", "keyboard", "gamepad", "joystick" or "unknown".
QString hidDeviceTypeName(HidDeviceType type);
