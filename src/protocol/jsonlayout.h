#pragma once

#include <QHash>
#include <QList>
#include <QString>

// How a record is written as JSON text: the order of its members, and the layouts of the records that
// members hold (an object, or a list whose entries all take that layout). QJsonObject keeps its members
// sorted, so the order has to travel beside the value to the writer.
struct JsonLayout {
    QList<QString> members;
    QHash<QString, const JsonLayout*> nested;
};
