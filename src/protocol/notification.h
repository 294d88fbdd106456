#pragma once

#include <variant>

// What the mouse reports of its own accord, decoded. The quoted names are the ones the notifications go by.

// A DPI level or polling rate changed on the mouse itself ("statu").
struct StatusNotice {
    int dpi = 0;        // DPI level, 0-based
    int reportRate = 0; // polling-rate index, 0-based
    friend bool operator==(const StatusNotice&, const StatusNotice&) = default;
};

// The battery report, sent on request and of the mouse's own accord ("battery").
struct BatteryNotice {
    int battery = 0;
    int charge_flag = 0; // non-zero while charging
    friend bool operator==(const BatteryNotice&, const BatteryNotice&) = default;
};

// The mouse's link status, which the screens show as online or not ("mouse_status").
struct MouseStatusNotice {
    int mouse_status = 0;
    friend bool operator==(const MouseStatusNotice&, const MouseStatusNotice&) = default;
};

// "match"; the report carries nothing further.
struct MatchNotice {
    friend bool operator==(const MatchNotice&, const MatchNotice&) = default;
};

using Notification = std::variant<StatusNotice, BatteryNotice, MouseStatusNotice, MatchNotice>;
