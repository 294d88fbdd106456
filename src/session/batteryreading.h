#pragma once

#include <optional>

class DeviceSession;

// What the connected mouse reports of its battery. A level of 0 is no reading: a receiver whose mouse is
// switched off answers so.
struct BatteryReading {
    std::optional<int> level;
    bool charging = false;

    static BatteryReading of(const DeviceSession& session);
};
