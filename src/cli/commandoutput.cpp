#include "cli/commandoutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString CommandOutput::render(bool asJson) const {
    if (!asJson)
        return text;
    if (json.isArray())
        return QString::fromUtf8(QJsonDocument(json.toArray()).toJson(QJsonDocument::Indented));
    return QString::fromUtf8(QJsonDocument(json.toObject()).toJson(QJsonDocument::Indented));
}
