#include "protocol/jsonvalues.h"

#include <cmath>

std::optional<int> JsonValues::wholeNumber(const QJsonValue& value, int min, int max) {
    if (!value.isDouble())
        return std::nullopt;
    const double rounded = std::round(value.toDouble());
    if (!std::isfinite(rounded) || rounded < min || rounded > max)
        return std::nullopt;
    return int(rounded);
}

int JsonValues::wholeNumberOr(const QJsonObject& object, const QString& key, int min, int max, int fallback) {
    return wholeNumber(object.value(key), min, max).value_or(fallback);
}

QString JsonValues::textOr(const QJsonObject& object, const QString& key, const QString& fallback) {
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : fallback;
}
