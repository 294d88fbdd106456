#include "protocol/mouseconfig.h"

#include "protocol/jsonobjectsink.h"
#include "protocol/jsonvalues.h"

#include <array>

namespace {

struct Field {
    QLatin1StringView name;
    int MouseConfig::*member;
    int min;
    int max;
    // Records of the onboard profile as it has always been written lack the members the configuration block
    // gained last; reading them gives the blank block's values.
    bool mayBeAbsent = false;
};

constexpr int ByteMax = 255;
constexpr int NibbleMax = 15;
constexpr int WordMax = 65535;
// A reply with a zero rate byte decodes as -1, and such records are stored as they are.
constexpr int UnknownRate = -1;

constexpr std::array<Field, 19> Fields{{
    {QLatin1StringView("light_mode"), &MouseConfig::light_mode, 0, ByteMax, true},
    {QLatin1StringView("report_rate"), &MouseConfig::report_rate, UnknownRate, ByteMax},
    {QLatin1StringView("dpi_index"), &MouseConfig::dpi_index, 0, ByteMax},
    {QLatin1StringView("dpi_flag"), &MouseConfig::dpi_flag, 0, ByteMax},
    {QLatin1StringView("dpi_count"), &MouseConfig::dpi_count, 0, ByteMax},
    {QLatin1StringView("dpi1_value"), &MouseConfig::dpi1_value, 0, WordMax},
    {QLatin1StringView("dpi2_value"), &MouseConfig::dpi2_value, 0, WordMax},
    {QLatin1StringView("dpi3_value"), &MouseConfig::dpi3_value, 0, WordMax},
    {QLatin1StringView("dpi4_value"), &MouseConfig::dpi4_value, 0, WordMax},
    {QLatin1StringView("dpi5_value"), &MouseConfig::dpi5_value, 0, WordMax},
    {QLatin1StringView("dpi6_value"), &MouseConfig::dpi6_value, 0, WordMax},
    {QLatin1StringView("scroll_flag"), &MouseConfig::scroll_flag, 0, ByteMax},
    {QLatin1StringView("lod_value"), &MouseConfig::lod_value, 0, ByteMax},
    {QLatin1StringView("sensor_flag"), &MouseConfig::sensor_flag, 0, ByteMax},
    {QLatin1StringView("key_respond"), &MouseConfig::key_respond, 0, ByteMax},
    {QLatin1StringView("sleep_light"), &MouseConfig::sleep_light, 0, ByteMax},
    {QLatin1StringView("highspeed_mode"), &MouseConfig::highspeed_mode, 0, ByteMax},
    {QLatin1StringView("wakeup_flag"), &MouseConfig::wakeup_flag, 0, NibbleMax, true},
    {QLatin1StringView("move_light_flag"), &MouseConfig::move_light_flag, 0, NibbleMax, true},
}};

constexpr std::array<int MouseConfig::*, 6> DpiValues{
    &MouseConfig::dpi1_value, &MouseConfig::dpi2_value, &MouseConfig::dpi3_value,
    &MouseConfig::dpi4_value, &MouseConfig::dpi5_value, &MouseConfig::dpi6_value,
};

} // namespace

void MouseConfig::writeFields(JsonFieldSink& sink) const {
    for (const Field& field : Fields)
        sink.number(field.name, this->*field.member);
}

QJsonObject MouseConfig::toJson() const {
    return JsonObjectSink::of(*this);
}

QList<QString> MouseConfig::fieldNames() {
    QList<QString> names;
    for (const Field& field : Fields)
        names.append(field.name);
    return names;
}

MouseConfig MouseConfig::fromJson(const QJsonObject& object, const MouseConfig& fallback) {
    MouseConfig config = fallback;
    for (const Field& field : Fields)
        config.*field.member =
            JsonValues::wholeNumberOr(object, field.name, field.min, field.max, fallback.*field.member);
    return config;
}

std::optional<int> MouseConfig::reportRateHz(int code) {
    constexpr std::array<int, 4> rates{125, 250, 500, 1000};
    if (code < 0 || code >= int(rates.size()))
        return std::nullopt;
    return rates.at(code);
}

bool MouseConfig::hasRecordShape(const QJsonObject& object) {
    for (const Field& field : Fields) {
        const QJsonValue value = object.value(field.name);
        if (field.mayBeAbsent && value.isUndefined())
            continue;
        if (!JsonValues::wholeNumber(value, field.min, field.max))
            return false;
    }
    return true;
}

int MouseConfig::dpiValue(int level) const {
    return this->*DpiValues.at(level);
}

void MouseConfig::setDpiValue(int level, int value) {
    this->*DpiValues.at(level) = value;
}
