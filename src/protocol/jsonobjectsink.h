#pragma once

#include "protocol/jsonfieldsink.h"

#include <QJsonObject>

// Gathers the members written to it into a QJsonObject.
class JsonObjectSink final : public JsonFieldSink {
public:
    // The record as a JSON object, by its writeFields().
    template <typename Record> static QJsonObject of(const Record& record) {
        JsonObjectSink sink;
        record.writeFields(sink);
        return sink.m_object;
    }

    void text(const QString& name, const QString& value) override;
    void number(const QString& name, qint64 value) override;
    void boolean(const QString& name, bool value) override;
    void texts(const QString& name, const QStringList& values) override;
    void object(const QString& name, const Members& members) override;
    void objects(const QString& name, qsizetype count, const Entry& entry) override;

private:
    QJsonObject m_object;
};
