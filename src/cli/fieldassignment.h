#pragma once

#include <QString>

#include <optional>
#include <variant>

// One FIELD=VALUE of "config set": a field name and a whole number, read but not yet judged.
struct FieldAssignment {
    QString field;
    // None for a whole number too large for any field, so that its field's rule can name the range.
    std::optional<int> value;
    QString valueText; // as typed, for messages

    // The error names the text that could not be read.
    static std::variant<FieldAssignment, QString> parse(const QString& text);

    // "FIELD=VALUE" as typed, without the spaces around either.
    QString text() const { return field + QLatin1Char('=') + valueText; }

    friend bool operator==(const FieldAssignment&, const FieldAssignment&) = default;
};
