#include "keys/cataloguejson.h"

#include <QFile>
#include <QJsonDocument>

#include <cmath>

using namespace Qt::StringLiterals;

namespace CatalogueJson {

namespace {

[[noreturn]] void fail(const QString& place, const QString& problem) {
    throw CatalogueFormatError{place.isEmpty() ? problem : place + u": "_s + problem};
}

QString describe(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return u"null"_s;
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Double:
        return QString::number(value.toDouble());
    case QJsonValue::String:
        return u"the text \"%1\""_s.arg(value.toString());
    case QJsonValue::Array:
        return u"an array"_s;
    case QJsonValue::Object:
        return u"an object"_s;
    case QJsonValue::Undefined:
        break;
    }
    return u"nothing"_s;
}

QJsonValue member(const QJsonObject& parent, const QString& name, const QString& place) {
    const QJsonValue value = parent.value(name);
    if (value.isUndefined())
        fail(memberPlace(place, name), u"missing"_s);
    return value;
}

quint8 byte(const QJsonObject& entry, const QString& name, const QString& place) {
    const QJsonValue value = member(entry, name, place);
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number < 0 || number > 255 || std::trunc(number) != number)
        fail(memberPlace(place, name),
             u"expected a whole number from 0 to 255, found %1"_s.arg(describe(value)));
    return quint8(number);
}

} // namespace

QString memberPlace(const QString& place, const QString& member) {
    return place.isEmpty() ? member : place + u'.' + member;
}

QString indexPlace(const QString& place, qsizetype index) {
    return place + u"[%1]"_s.arg(index);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail({}, u"cannot open the file: %1"_s.arg(file.errorString()));
    return file.readAll();
}

QJsonObject parseObject(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        fail({}, u"not valid JSON (%1 at offset %2)"_s.arg(error.errorString()).arg(error.offset));
    if (!document.isObject())
        fail({}, u"expected a JSON object at the top"_s);
    return document.object();
}

QJsonObject object(const QJsonObject& parent, const QString& name, const QString& place) {
    const QJsonValue value = member(parent, name, place);
    if (!value.isObject())
        fail(memberPlace(place, name), u"expected an object, found %1"_s.arg(describe(value)));
    return value.toObject();
}

QJsonArray array(const QJsonObject& parent, const QString& name, const QString& place) {
    const QJsonValue value = member(parent, name, place);
    if (!value.isArray())
        fail(memberPlace(place, name), u"expected an array, found %1"_s.arg(describe(value)));
    return value.toArray();
}

QJsonObject objectAt(const QJsonArray& array, qsizetype index, const QString& place) {
    const QJsonValue value = array.at(index);
    if (!value.isObject())
        fail(indexPlace(place, index), u"expected an object, found %1"_s.arg(describe(value)));
    return value.toObject();
}

QString text(const QJsonObject& parent, const QString& name, const QString& place) {
    const QJsonValue value = member(parent, name, place);
    if (!value.isString())
        fail(memberPlace(place, name), u"expected a text, found %1"_s.arg(describe(value)));
    return value.toString();
}

QString optionalText(const QJsonObject& parent, const QString& name, const QString& place) {
    return parent.contains(name) ? text(parent, name, place) : QString();
}

ButtonFunction buttonFunction(const QJsonObject& entry, const QString& place) {
    return {byte(entry, u"type"_s, place), byte(entry, u"code1"_s, place), byte(entry, u"code2"_s, place),
            byte(entry, u"code3"_s, place)};
}

} // namespace CatalogueJson
