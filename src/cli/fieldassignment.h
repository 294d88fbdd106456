#pragma once

#include <QString>

#include <variant>

// One FIELD=VALUE of "config set": a field name and a whole number, read but not yet judged.
struct FieldAssignment {
    QString field;
    int value = 0;

    // The error names the text that could not be read.
    static std::variant<FieldAssignment, QString> parse(const QString& text);

    friend bool operator==(const FieldAssignment&, const FieldAssignment&) = default;
};
