#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Where a record writes its members, in the order its stored texts hold them: a JSON value
// (JsonObjectSink) or compact text written as it goes (JsonTextWriter). Each record describes its members
// once, in writeFields(JsonFieldSink&), and both forms follow from it.
class JsonFieldSink {
public:
    using Members = std::function<void(JsonFieldSink&)>;
    using Entry = std::function<void(qsizetype index, JsonFieldSink&)>;

    virtual ~JsonFieldSink() = default;

    virtual void text(const QString& name, const QString& value) = 0;
    virtual void number(const QString& name, qint64 value) = 0;
    virtual void boolean(const QString& name, bool value) = 0;
    virtual void texts(const QString& name, const QStringList& values) = 0;
    // A member holding an object whose members members() writes.
    virtual void object(const QString& name, const Members& members) = 0;
    // A member holding a list of count objects; entry(i, sink) writes the members of the i-th.
    virtual void objects(const QString& name, qsizetype count, const Entry& entry) = 0;

    // A member holding a list of records, each by its writeFields().
    template <typename Record> void records(const QString& name, const QList<Record>& list) {
        objects(name, list.size(), [&list](qsizetype i, JsonFieldSink& sink) { list[i].writeFields(sink); });
    }
};
