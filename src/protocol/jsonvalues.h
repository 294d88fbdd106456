#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Reading numbers out of JSON written by other programs and older versions: a member that is missing,
// of another type, not finite or beyond the target's range gives no value rather than garbage.
class JsonValues {
public:
    // The number rounded to the nearest whole number when it lies within [min, max].
    static std::optional<int> wholeNumber(const QJsonValue& value, int min, int max);
    static int wholeNumberOr(const QJsonObject& object, const QString& key, int min, int max, int fallback);
    static QString textOr(const QJsonObject& object, const QString& key, const QString& fallback = {});
};
