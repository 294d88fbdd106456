#include "cli/fieldassignment.h"

#include <QRegularExpression>

std::variant<FieldAssignment, QString> FieldAssignment::parse(const QString& text) {
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return QStringLiteral("expected FIELD=VALUE, got '%1'").arg(text);
    const QString field = text.left(equals).trimmed();
    const QString valueText = text.mid(equals + 1).trimmed();
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!wholeNumber.match(valueText).hasMatch())
        return QStringLiteral("%1: '%2' is not a whole number").arg(field, valueText);
    bool fits = false;
    const int value = valueText.toInt(&fits, 10);
    return FieldAssignment{field, fits ? std::optional<int>(value) : std::nullopt, valueText};
}
