#pragma once

#include "protocol/jsonlayout.h"

#include <QByteArray>
#include <QJsonValue>

// Compact JSON text with an object's members in its layout's order, so that stored lists and exported
// files read in the order of their records' fields. Members the layout does not name follow the named
// ones in QJsonObject's order. Everything else (escapes, numbers) is written as QJsonDocument writes it.
class OrderedJson {
public:
    // A list's entries take the list's layout.
    static QByteArray compact(const QJsonValue& value, const JsonLayout& layout);
};
