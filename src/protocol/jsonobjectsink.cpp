#include "protocol/jsonobjectsink.h"

#include <QJsonArray>

void JsonObjectSink::text(const QString& name, const QString& value) {
    m_object.insert(name, value);
}

void JsonObjectSink::number(const QString& name, qint64 value) {
    m_object.insert(name, value);
}

void JsonObjectSink::boolean(const QString& name, bool value) {
    m_object.insert(name, value);
}

void JsonObjectSink::texts(const QString& name, const QStringList& values) {
    m_object.insert(name, QJsonArray::fromStringList(values));
}

void JsonObjectSink::object(const QString& name, const Members& members) {
    JsonObjectSink inner;
    members(inner);
    m_object.insert(name, inner.m_object);
}

void JsonObjectSink::objects(const QString& name, qsizetype count, const Entry& entry) {
    QJsonArray list;
    for (qsizetype i = 0; i < count; ++i) {
        JsonObjectSink inner;
        entry(i, inner);
        list.append(inner.m_object);
    }
    m_object.insert(name, list);
}
