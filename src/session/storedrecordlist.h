#pragma once

#include "protocol/jsonlist.h"
#include "protocol/jsontextwriter.h"
#include "session/recordidentity.h"
#include "session/settingsstore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A list of records as one stored JSON text: what a stored text holds, and the text a list is stored as.
// Record has writeFields(JsonFieldSink&), its members in their stored order, toJson(), a static
// fromJson(QJsonObject), and a name and an id (RecordIdentity): every list read or stored names each of its
// records by an identity of its own.
template <typename Record> struct StoredRecordList {
    enum Kind { Absent, Readable, Unreadable };

    Kind kind = Absent;
    QList<Record> records;
    QString problem;                 // why an unreadable text could not be read
    bool identified = false;         // records were read without an identity of their own and given one
    std::optional<QString> source{}; // the text read

    struct Reading {
        QString recordName; // named in the problem of an entry of the wrong shape
        std::function<bool(const QJsonValue&)> hasShape;
        bool emptyListIsAbsent = false;
    };

    // No text and JSON null hold nothing; so does an empty list when the reading says so.
    static StoredRecordList read(const std::optional<QString>& text, const Reading& reading) {
        StoredRecordList stored = parse(text, reading);
        stored.source = text;
        return stored;
    }

    // The stored list, or the defaults when nothing readable is stored.
    QList<Record> recordsOr(QList<Record> defaults) const {
        if (kind == Readable)
            return records;
        RecordIdentity::identify(defaults);
        return defaults;
    }

    using Allowed = std::function<std::optional<QList<Record>>(const QList<Record>& stored)>;
    using SetAside = std::function<void(const QString& text, const QString& problem)>;

    struct Change {
        bool applied = false;
        QList<Record> stored;   // the list as stored afterwards
        StoredRecordList known; // what the text stored afterwards holds
    };

    // Applies a change to the list as it is stored at this moment, under the settings file's lock, so that
    // no other program's update is lost. An unreadable stored text other than the one already kept aside
    // (keptAside, which setAside updates) is handed to setAside before any change replaces it. known is
    // what an earlier reading or change gave: a stored text equal to its source is not parsed again.
    static Change change(SettingsStore& settings, const QString& key, const Reading& reading,
                         const QList<Record>& defaults, const std::optional<QString>& keptAside,
                         const Allowed& allowed, const SetAside& setAside, const StoredRecordList& known) {
        for (;;) {
            bool applied = false;
            std::optional<QString> unreadable;
            QString problem;
            StoredRecordList after;
            const std::optional<QString> result =
                settings.update(key, [&](const std::optional<QString>& current) {
                    const StoredRecordList stored = current == known.source ? known : read(current, reading);
                    after = stored;
                    if (stored.kind == Unreadable && current != keptAside) {
                        unreadable = current;
                        problem = stored.problem;
                        return current;
                    }
                    const QList<Record> base = stored.recordsOr(defaults);
                    std::optional<QList<Record>> next = allowed(base);
                    applied = next.has_value();
                    if (!next)
                        return current;
                    // Written also when only the identities are new, so that they last.
                    const bool identified = RecordIdentity::identify(*next);
                    if (*next == base && !identified && !stored.identified)
                        return current;
                    after = {Readable, *next, {}, false, text(*next)};
                    return after.source;
                });
            if (!unreadable)
                return {applied, after.recordsOr(defaults), after};
            setAside(*unreadable, problem);
        }
    }

    static QJsonArray json(const QList<Record>& records) { return jsonList(records); }

    static QString text(const QList<Record>& records) {
        return QString::fromUtf8(JsonTextWriter::list(records));
    }

private:
    static StoredRecordList parse(const std::optional<QString>& text, const Reading& reading) {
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
        stored.identified = RecordIdentity::identify(stored.records);
        return stored;
    }
};
