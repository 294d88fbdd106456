#pragma once

#include "protocol/jsonfieldsink.h"

#include <QJsonObject>

#include <optional>

// The mouse's configuration block as the computer holds it. The field names are those of the stored
// profiles, so they are kept exactly.
struct MouseConfig {
    int light_mode = 0;
    int report_rate = 3; // 0 = 125 Hz, 1 = 250 Hz, 2 = 500 Hz, 3 = 1000 Hz
    int dpi_index = 2;   // active level, 0-based
    int dpi_flag = 6;    // mirrors dpi_count
    int dpi_count = 6;
    int dpi1_value = 800;
    int dpi2_value = 1600;
    int dpi3_value = 2400;
    int dpi4_value = 3200;
    int dpi5_value = 5000;
    int dpi6_value = 12000;
    int scroll_flag = 0;
    int lod_value = 1;
    int sensor_flag = 53;
    int key_respond = 8;
    int sleep_light = 10; // minutes, 0 = never sleep
    int highspeed_mode = 0;
    int wakeup_flag = 1;
    int move_light_flag = 0;

    // What the computer assumes when the mouse reports a blank block: the member initialisers above.
    static MouseConfig blankBlockDefaults() { return {}; }

    // The polling rate a report_rate code stands for; none for a code the mouse does not define.
    static std::optional<int> reportRateHz(int code);

    // The members in their stored order.
    void writeFields(JsonFieldSink& sink) const;
    QJsonObject toJson() const;
    // The members' names in their stored order.
    static QList<QString> fieldNames();
    // Members that are missing or not whole numbers within their range keep the fallback's value.
    static MouseConfig fromJson(const QJsonObject& object,
                                const MouseConfig& fallback = blankBlockDefaults());
    // Whether every member is a whole number within its range; light_mode, wakeup_flag and move_light_flag
    // may be absent.
    static bool hasRecordShape(const QJsonObject& object);

    int dpiValue(int level) const;
    void setDpiValue(int level, int value);
    // Whether the first level holds a value a mouse could really use; a blank block (a mouse just reset)
    // holds nothing worth keeping.
    bool isUsable() const { return dpi1_value > 0 && dpi1_value < 65000; }

    friend bool operator==(const MouseConfig&, const MouseConfig&) = default;
};
