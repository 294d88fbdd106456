#pragma once

#include "keys/catalogueentry.h"

#include <QList>
#include <QString>

// A heading of the key assignment screen (its name is a text key) and its entries in display order.
struct CatalogueGroup {
    QString name;
    QList<CatalogueEntry> entries;
};
