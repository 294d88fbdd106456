#pragma once

#include "session/recordref.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The identities of stored profiles and macros. A record made here gets a fresh identity; a record read
// without one (a file of an older version, or a list another program rewrote without them) gets one derived
// from its name and its place among records of that name, so that every program reading the same list
// names its records alike until one of them stores the identities.
namespace RecordIdentity {

QString fresh();
QString derived(const QString& name, int occurrence);
bool isDerived(const QString& id);

// Gives each record without an identity, or with one an earlier record holds already, its derived one;
// whether any needed it.
template <typename Record> bool identify(QList<Record>& records) {
    bool changed = false;
    QSet<QString> taken;
    QHash<QString, int> occurrences;
    for (Record& record : records) {
        if (record.id.isEmpty() || taken.contains(record.id)) {
            int occurrence = occurrences.value(record.name);
            do
                record.id = derived(record.name, occurrence++);
            while (taken.contains(record.id));
            occurrences.insert(record.name, occurrence);
            changed = true;
        }
        taken.insert(record.id);
    }
    return changed;
}

template <typename Record> RecordRef refOf(const Record& record) {
    return {record.id, record.name};
}

// Where the record stands: the one of its identity, otherwise one of its name whose identity was derived
// (its own was dropped by a program that keeps none). Nothing once it has gone.
template <typename Record> std::optional<qsizetype> find(const QList<Record>& records, const RecordRef& ref) {
    if (ref.isNull())
        return std::nullopt;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records.at(i).id == ref.id)
            return i;
    }
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records.at(i).name == ref.name && isDerived(records.at(i).id))
            return i;
    }
    return std::nullopt;
}

} // namespace RecordIdentity
