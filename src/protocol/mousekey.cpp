#include "protocol/mousekey.h"

#include "protocol/jsonobjectsink.h"
#include "protocol/jsonvalues.h"

#include <limits>

namespace {

constexpr int ByteMax = 255;
constexpr int IntMin = std::numeric_limits<int>::min();
constexpr int IntMax = std::numeric_limits<int>::max();

const QString Index = QStringLiteral("index");
const QString KeyValue = QStringLiteral("keyValue");
const QString KeyName = QStringLiteral("keyName");
const QString Lang = QStringLiteral("lang");
const QString Type = QStringLiteral("type");
const QString Code1 = QStringLiteral("code1");
const QString Code2 = QStringLiteral("code2");
const QString Code3 = QStringLiteral("code3");

quint8 byteOr0(const QJsonObject& object, const QString& key) {
    return quint8(JsonValues::wholeNumberOr(object, key, 0, ByteMax, 0));
}

} // namespace

void MouseKey::setFunction(const ButtonFunction& function) {
    type = function.type;
    code1 = function.code1;
    code2 = function.code2;
    code3 = function.code3;
}

void MouseKey::writeFields(JsonFieldSink& sink) const {
    sink.number(Index, index);
    sink.number(KeyValue, keyValue);
    sink.text(KeyName, keyName);
    sink.text(Lang, lang);
    sink.number(Type, type);
    sink.number(Code1, code1);
    sink.number(Code2, code2);
    sink.number(Code3, code3);
}

QJsonObject MouseKey::toJson() const {
    return JsonObjectSink::of(*this);
}

MouseKey MouseKey::fromJson(const QJsonObject& object) {
    MouseKey key;
    key.index = JsonValues::wholeNumberOr(object, Index, IntMin, IntMax, 0);
    key.keyValue = JsonValues::wholeNumberOr(object, KeyValue, IntMin, IntMax, 0);
    key.keyName = JsonValues::textOr(object, KeyName);
    key.lang = JsonValues::textOr(object, Lang);
    key.type = byteOr0(object, Type);
    key.code1 = byteOr0(object, Code1);
    key.code2 = byteOr0(object, Code2);
    key.code3 = byteOr0(object, Code3);
    return key;
}

bool MouseKey::hasRecordShape(const QJsonObject& object) {
    if (!object.value(KeyName).isString() || !object.value(Lang).isString())
        return false;
    for (const QString& key : {Index, KeyValue}) {
        if (!JsonValues::wholeNumber(object.value(key), IntMin, IntMax))
            return false;
    }
    for (const QString& key : {Type, Code1, Code2, Code3}) {
        if (!JsonValues::wholeNumber(object.value(key), 0, ByteMax))
            return false;
    }
    return true;
}
