#include "session/rules/performancesettings.h"

namespace PerformanceSettings {

namespace {

constexpr int CableRate = 3;
constexpr int HighestRate = 3;
constexpr int LineCorrectionBit = 1;

ConfigEdit withField(MouseConfig config, int MouseConfig::*field, int value, int max) {
    if (value < 0 || value > max)
        return EditRefusal::OutOfRange;
    config.*field = value;
    return config;
}

} // namespace

ConfigEdit withSleepTime(MouseConfig config, int minutes) {
    return withField(config, &MouseConfig::sleep_light, minutes, MaxSleepMinutes);
}

ConfigEdit withScrollDirection(MouseConfig config, int direction) {
    return withField(config, &MouseConfig::scroll_flag, direction, 1);
}

ConfigEdit withWakeUp(MouseConfig config, int method) {
    return withField(config, &MouseConfig::wakeup_flag, method, 1);
}

ConfigEdit withMoveLight(MouseConfig config, int behaviour) {
    return withField(config, &MouseConfig::move_light_flag, behaviour, 1);
}

MouseConfig withLineCorrection(MouseConfig config, bool enabled) {
    config.sensor_flag =
        enabled ? config.sensor_flag | LineCorrectionBit : config.sensor_flag & ~LineCorrectionBit;
    return config;
}

QList<int> offeredReportRates(ConnectionKind connection) {
    if (connection == ConnectionKind::Cable)
        return {CableRate};
    return {0, 1, 2, 3};
}

int shownReportRate(int reportRate, ConnectionKind connection) {
    return connection == ConnectionKind::Cable ? CableRate : reportRate;
}

ConfigEdit withReportRate(MouseConfig config, int code, ConnectionKind connection) {
    if (connection == ConnectionKind::Cable)
        return EditRefusal::FixedOnCable;
    return withField(config, &MouseConfig::report_rate, code, HighestRate);
}

} // namespace PerformanceSettings
