#pragma once

#include "keys/buttonfunction.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Reading the catalogue files, which come from outside the code: every reader below throws
// CatalogueFormatError naming the place in the file ("systemKey.list[2].keycodes[0].code1") and what is
// wrong there. The file readers catch it and hand the message on; it never leaves this library.
struct CatalogueFormatError {
    QString message;
};

namespace CatalogueJson {

// The file's bytes; throws when it cannot be read.
QByteArray readFile(const QString& path);
QJsonObject parseObject(const QByteArray& json);

QJsonObject object(const QJsonObject& parent, const QString& member, const QString& place);
QJsonArray array(const QJsonObject& parent, const QString& member, const QString& place);
QJsonObject objectAt(const QJsonArray& array, qsizetype index, const QString& place);
QString text(const QJsonObject& parent, const QString& member, const QString& place);
// An optional text member: empty when absent, throws when present but not a text.
QString optionalText(const QJsonObject& parent, const QString& member, const QString& place);
// The members type, code1, code2 and code3, each a whole number from 0 to 255.
ButtonFunction buttonFunction(const QJsonObject& entry, const QString& place);

QString memberPlace(const QString& place, const QString& member);
QString indexPlace(const QString& place, qsizetype index);

} // namespace CatalogueJson
