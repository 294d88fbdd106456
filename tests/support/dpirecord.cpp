/*
 * Builds configuration records from plain DPI lists and reads such lists back for comparison.
 */
#include "dpirecord.h"

#include "protocol/modeldescription.h"

MouseConfig dpiRecord(const QList<int>& values, int count, int index) {
    MouseConfig config;
    config.report_rate = 1;
    config.sensor_flag = 7;
    config.sleep_light = 42;
    config.dpi_count = config.dpi_flag = count;
    config.dpi_index = index;
    // Three values set levels 0 to 2 only; the levels above are left as MouseConfig initialises
    // them.
    for (int level = 0; level < values.size(); ++level)
        config.setDpiValue(level, values.at(level));
    return config;
}

QList<int> dpiValuesOf(const MouseConfig& config) {
    QList<int> values;
    for (int level = 0; level < ModelDescription::DpiLevels; ++level)
        values.append(config.dpiValue(level));
    return values;
}
