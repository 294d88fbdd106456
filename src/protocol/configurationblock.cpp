#include "protocol/configurationblock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int DpiLevels = 6;
constexpr int ByteMax = 255;
constexpr int NibbleMax = 15;

// Data positions (R[k] of the reply, F[k + 1] of the write frame).
constexpr int LightModeAt = 8;
constexpr int ReportRateAt = 9;
constexpr int DpiCountAt = 10;
constexpr int DpiIndexAt = 11;
constexpr int DpiValuesAt = 12;
constexpr int ScrollAt = 47;
constexpr int LiftOffAt = 48;
constexpr int SensorAt = 49;
constexpr int KeyRespondAt = 50;
constexpr int SleepAt = 51;
constexpr int HighSpeedAt = 52;
constexpr int WakeAndMoveLightAt = 53;
constexpr int ReplyLength = WakeAndMoveLightAt + 1;
// The firmware marks a block it never wrote by these three bytes all 0x00 or all 0xFF.
constexpr int BlankMarkFrom = 13;
constexpr int BlankMarkTo = 15;

quint8 at(const QByteArray& reply, int index) {
    return quint8(reply.at(index));
}

bool isBlank(const QByteArray& reply) {
    const auto allEqual = [&](quint8 value) {
        for (int i = BlankMarkFrom; i <= BlankMarkTo; ++i) {
            if (at(reply, i) != value)
                return false;
        }
        return true;
    };
    return allEqual(0x00) || allEqual(0xFF);
}

quint8 toByte(qint64 value, qint64 max = ByteMax) {
    return quint8(std::clamp<qint64>(value, 0, max));
}

void putData(CommandFrame& frame, int dataIndex, quint8 value) {
    frame.setByte(dataIndex + 1, value);
}

} // namespace

std::optional<MouseConfig> ConfigurationBlock::decode(const QByteArray& reply) {
    if (reply.size() < ReplyLength || at(reply, 0) != CommandFrame::ReadConfiguration)
        return std::nullopt;
    if (isBlank(reply))
        return MouseConfig::blankBlockDefaults();

    MouseConfig config;
    config.light_mode = at(reply, LightModeAt);
    config.report_rate = at(reply, ReportRateAt) - 1;
    config.dpi_count = at(reply, DpiCountAt);
    config.dpi_flag = config.dpi_count;
    config.dpi_index = std::max(at(reply, DpiIndexAt) - 1, 0);
    for (int level = 0; level < DpiLevels; ++level) {
        const int low = at(reply, DpiValuesAt + 2 * level);
        const int high = at(reply, DpiValuesAt + 2 * level + 1);
        config.setDpiValue(level, validateDpiValue(low + 256 * high));
    }
    config.scroll_flag = at(reply, ScrollAt);
    config.lod_value = at(reply, LiftOffAt);
    config.sensor_flag = at(reply, SensorAt);
    config.key_respond = at(reply, KeyRespondAt);
    config.sleep_light = at(reply, SleepAt);
    config.highspeed_mode = at(reply, HighSpeedAt);
    config.wakeup_flag = (at(reply, WakeAndMoveLightAt) >> 4) & NibbleMax;
    config.move_light_flag = at(reply, WakeAndMoveLightAt) & NibbleMax;
    return config;
}

CommandFrame ConfigurationBlock::encode(const MouseConfig& config) {
    CommandFrame frame = CommandFrame::writeConfiguration();
    putData(frame, ReportRateAt, toByte(qint64(config.report_rate) + 1));
    putData(frame, DpiCountAt, toByte(config.dpi_count));
    putData(frame, DpiIndexAt, toByte(qint64(config.dpi_index) + 1));
    for (int level = 0; level < DpiLevels; ++level) {
        const int value = validateDpiValue(config.dpiValue(level));
        putData(frame, DpiValuesAt + 2 * level, quint8(value & 0xFF));
        putData(frame, DpiValuesAt + 2 * level + 1, quint8(value >> 8));
    }
    putData(frame, ScrollAt, toByte(config.scroll_flag));
    putData(frame, LiftOffAt, toByte(config.lod_value));
    putData(frame, SensorAt, toByte(config.sensor_flag));
    putData(frame, KeyRespondAt, toByte(config.key_respond));
    putData(frame, SleepAt, toByte(config.sleep_light));
    putData(frame, HighSpeedAt, toByte(config.highspeed_mode));
    putData(frame, WakeAndMoveLightAt,
            quint8(toByte(config.wakeup_flag, NibbleMax) << 4 | toByte(config.move_light_flag, NibbleMax)));
    return frame;
}

int ConfigurationBlock::validateDpiValue(double value) {
    if (std::isnan(value) || value < MinDpi)
        return MinDpi;
    if (value > MaxDpi)
        return MaxDpi;
    return int(value);
}
