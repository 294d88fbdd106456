#pragma once

#include <QJsonArray>
#include <QList>

// A list of records as a JSON array, each record by its toJson().
template <typename Record> QJsonArray jsonList(const QList<Record>& records) {
    QJsonArray list;
    for (const Record& record : records)
        list.append(record.toJson());
    return list;
}
