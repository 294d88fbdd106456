#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A list of records as one stored JSON text: what a stored text holds, and the text a list is stored as.
// Record has toJson() and a static fromJson(QJsonObject).
template <typename Record> struct StoredRecordList {
    enum Kind { Absent, Readable, Unreadable };

    Kind kind = Absent;
    QList<Record> records;
    QString problem; // why an unreadable text could not be read

    struct Reading {
        QString recordName; // named in the problem of an entry of the wrong shape
        std::function<bool(const QJsonValue&)> hasShape;
        bool emptyListIsAbsent = false;
    };

    // No text and JSON null hold nothing; so does an empty list when the reading says so.
    static StoredRecordList read(const std::optional<QString>& text, const Reading& reading) {
        if (!text || text->trimmed() == u"null")
            return {};
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
        if (error.error != QJsonParseError::NoError)
            return {Unreadable, {}, error.errorString()};
        if (!doc.isArray())
            return {Unreadable, {}, QStringLiteral("not a list")};
        const QJsonArray list = doc.array();
        if (list.isEmpty() && reading.emptyListIsAbsent)
            return {};
        StoredRecordList stored{Readable, {}, {}};
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (!reading.hasShape(list.at(i)))
                return {
                    Unreadable, {}, QStringLiteral("entry %1 is not a %2").arg(i).arg(reading.recordName)};
            stored.records.append(Record::fromJson(list.at(i).toObject()));
        }
        return stored;
    }

    static QJsonArray json(const QList<Record>& records) {
        QJsonArray list;
        for (const Record& record : records)
            list.append(record.toJson());
        return list;
    }

    static QString text(const QList<Record>& records) {
        return QString::fromUtf8(QJsonDocument(json(records)).toJson(QJsonDocument::Compact));
    }
};
