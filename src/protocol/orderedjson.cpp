#include "protocol/orderedjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

void write(QByteArray& out, const QJsonValue& value, const JsonLayout* layout);

// QJsonDocument writes only lists and objects, so a scalar goes through a list of one and the brackets are
// cut off; its escaping of texts and its form of numbers are then exactly QJsonDocument's.
void writeThroughDocument(QByteArray& out, const QJsonValue& value) {
    const QByteArray list = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    out += QByteArrayView(list).sliced(1, list.size() - 2);
}

bool needsEscaping(QChar c) {
    return c.unicode() < 0x20 || c == u'"' || c == u'\\' || c.isSurrogate();
}

void writeText(QByteArray& out, const QString& text) {
    if (std::none_of(text.begin(), text.end(), needsEscaping)) {
        out += '"';
        out += text.toUtf8();
        out += '"';
        return;
    }
    writeThroughDocument(out, text);
}

// Nearly every value of a record is a whole number or a plain text, which are written directly: a list of
// profiles is saved on every change, and the round trip through a document per value made that slow.
void writeScalar(QByteArray& out, const QJsonValue& value) {
    constexpr double ExactIntegers = 9007199254740992.0; // 2^53
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (number == double(qint64(number)) && number > -ExactIntegers && number < ExactIntegers) {
            out += QByteArray::number(qint64(number));
            return;
        }
    } else if (value.isString()) {
        writeText(out, value.toString());
        return;
    }
    writeThroughDocument(out, value);
}

void writeArray(QByteArray& out, const QJsonArray& array, const JsonLayout* layout) {
    out += '[';
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (i > 0)
            out += ',';
        write(out, array.at(i), layout);
    }
    out += ']';
}

void writeObject(QByteArray& out, const QJsonObject& object, const JsonLayout* layout) {
    static const JsonLayout Unordered;
    const JsonLayout& order = layout ? *layout : Unordered;
    out += '{';
    qsizetype written = 0;
    const auto member = [&](const QString& name, const QJsonValue& value) {
        if (written++ > 0)
            out += ',';
        writeText(out, name);
        out += ':';
        write(out, value, order.nested.value(name));
    };
    for (const QString& name : order.members) {
        const auto it = object.constFind(name);
        if (it != object.constEnd())
            member(name, *it);
    }
    // Members the layout does not name follow in the object's order; most objects have none.
    if (written < object.size()) {
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (!order.members.contains(it.key()))
                member(it.key(), *it);
        }
    }
    out += '}';
}

void write(QByteArray& out, const QJsonValue& value, const JsonLayout* layout) {
    if (value.isObject())
        writeObject(out, value.toObject(), layout);
    else if (value.isArray())
        writeArray(out, value.toArray(), layout);
    else
        writeScalar(out, value);
}

} // namespace

QByteArray OrderedJson::compact(const QJsonValue& value, const JsonLayout& layout) {
    QByteArray out;
    write(out, value, &layout);
    return out;
}
