/*
 * Renders a result as its prepared text or as UTF-8 JSON.
 */
#include "cli/commandoutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString CommandOutput::render(bool asJson) const {
    if (!asJson)
        return text;
    const QJsonDocument document =
        json.isArray() ? QJsonDocument(json.toArray()) : QJsonDocument(json.toObject());
    // Qt's compact form has no final newline, its indented form does.
    if (oneLine)
        return QString::fromUtf8(document.toJson(QJsonDocument::Compact)) + QLatin1Char('\n');
    return QString::fromUtf8(document.toJson(QJsonDocument::Indented));
}
