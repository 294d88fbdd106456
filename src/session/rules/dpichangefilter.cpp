#include "session/rules/dpichangefilter.h"

#include "protocol/modeldescription.h"

#include <array>

namespace {

constexpr std::array<int, ModelDescription::DpiLevels> BuiltInValues{800, 1600, 2400, 3200, 5000, 12000};
constexpr int FallbackValue = 800;

bool isLevel(int level) {
    return level >= 0 && level < ModelDescription::DpiLevels;
}

int dpiOf(int level, const std::optional<MouseConfig>& record) {
    if (!isLevel(level))
        return FallbackValue;
    if (record && record->dpiValue(level) != 0)
        return record->dpiValue(level);
    return BuiltInValues.at(level);
}

QString rateText(int code) {
    if (const std::optional<int> hertz = MouseConfig::reportRateHz(code))
        return QString::number(*hertz);
    return QStringLiteral("未知(") + QString::number(code) + u')';
}

} // namespace

DpiChangeFilter::DpiChangeFilter(qint64 throttleMs) : m_throttleMs(throttleMs) {}

std::optional<DpiChangeNotice> DpiChangeFilter::take(qint64 nowMs, int level, int rateCode,
                                                     const std::optional<MouseConfig>& record) {
    if (m_lastLetThrough && nowMs >= *m_lastLetThrough && nowMs - *m_lastLetThrough < m_throttleMs)
        return std::nullopt;
    m_lastLetThrough = nowMs;
    return DpiChangeNotice{level + 1, dpiOf(level, record), rateText(rateCode)};
}
