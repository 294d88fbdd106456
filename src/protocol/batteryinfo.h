#pragma once

#include "protocol/notification.h"

// The battery query's result; the field names are those the session reads.
struct BatteryInfo {
    int battery_value = 0;
    int charge_flag = 0; // non-zero while charging

    static BatteryInfo fromNotice(const BatteryNotice& notice) {
        return {notice.battery, notice.charge_flag};
    }

    friend bool operator==(const BatteryInfo&, const BatteryInfo&) = default;
};
