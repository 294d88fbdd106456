#pragma once

#include "protocol/modelentry.h"

#include <QList>
#include <QString>

// Which model description belongs to a connected device.
class ModelTable {
public:
    static const QList<ModelEntry>& modelTable();
    // Used when no row matches, as for the receiver, which is listed as "USB DONGLE".
    static ModelEntry defaultModel();
    // The first row whose id occurs in the product name, otherwise the default model.
    static ModelEntry findModel(const QString& productName);
};
