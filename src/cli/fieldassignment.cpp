#include "cli/fieldassignment.h"

std::variant<FieldAssignment, QString> FieldAssignment::parse(const QString& text) {
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return QStringLiteral("expected FIELD=VALUE, got '%1'").arg(text);
    const QString field = text.left(equals).trimmed();
    const QString valueText = text.mid(equals + 1).trimmed();
    bool ok = false;
    const int value = valueText.toInt(&ok, 10);
    if (!ok)
        return QStringLiteral("%1: '%2' is not a whole number").arg(field, valueText);
    return FieldAssignment{field, value};
}
