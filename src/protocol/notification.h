#pragma once

#include <variant>

// What the mouse reports of its own accord, decoded. Field names follow the records that the listeners
// receive.

// A DPI level or polling rate changed on the mouse itself ("statu" listeners).
struct StatusNotice {
    int dpi = 0;        // DPI level, 0-based
    int reportRate = 0; // polling-rate index, 0-based
    friend bool operator==(const StatusNotice&, const StatusNotice&) = default;
};

// The battery report, sent on request and of the mouse's own accord ("battery" listeners).
struct BatteryNotice {
    int battery = 0;
    int charge_flag = 0; // non-zero while charging
    friend bool operator==(const BatteryNotice&, const BatteryNotice&) = default;
};

// "mouse_status" listeners.
struct MouseStatusNotice {
    int mouse_status = 0;
    friend bool operator==(const MouseStatusNotice&, const MouseStatusNotice&) = default;
};

// "match" listeners; the report carries nothing further.
struct MatchNotice {
    friend bool operator==(const MatchNotice&, const MatchNotice&) = default;
};

using Notification = std::variant<StatusNotice, BatteryNotice, MouseStatusNotice, MatchNotice>;
