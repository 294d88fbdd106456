#pragma once

#include "protocol/jsonfieldsink.h"

#include <QByteArray>

// Compact JSON text in UTF-8, written as the members come, so that stored lists and exported files read
// in the order of their records' fields. Texts are escaped as QJsonDocument escapes them. A list of
// records is written without building a JSON value first: a stored list is written on every change of it,
// and building QJsonObjects was most of what that cost.
class JsonTextWriter final : public JsonFieldSink {
public:
    // One object whose members members() writes.
    static QByteArray object(const Members& members);
    // A list of records, each an object by its writeFields().
    template <typename Record> static QByteArray list(const QList<Record>& records) {
        JsonTextWriter writer;
        writer.entries(records.size(),
                       [&records](qsizetype i, JsonFieldSink& sink) { records[i].writeFields(sink); });
        return writer.m_out;
    }

    // Appends the text as a JSON string, quoted and escaped exactly as QJsonDocument writes it.
    static void appendText(QByteArray& out, const QString& text);

    void text(const QString& name, const QString& value) override;
    void number(const QString& name, qint64 value) override;
    void boolean(const QString& name, bool value) override;
    void texts(const QString& name, const QStringList& values) override;
    void object(const QString& name, const Members& members) override;
    void objects(const QString& name, qsizetype count, const Entry& entry) override;

private:
    void separate();
    void name(const QString& name);
    void beginEntry();
    // A list of count objects, the i-th written by entry(i, sink).
    void entries(qsizetype count, const Entry& entry);

    QByteArray m_out;
};
