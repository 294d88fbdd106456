#include "protocol/modeltable.h"

namespace {

ModelEntry krv512qx() {
    return {QStringLiteral("KRV512QX"), QStringLiteral("KRV512QX"), QStringLiteral("mouse_info_k512")};
}

} // namespace

const QList<ModelEntry>& ModelTable::modelTable() {
    static const QList<ModelEntry> table{krv512qx()};
    return table;
}

ModelEntry ModelTable::defaultModel() {
    return krv512qx();
}

ModelEntry ModelTable::findModel(const QString& productName) {
    for (const ModelEntry& entry : modelTable()) {
        if (productName.contains(entry.id))
            return entry;
    }
    return defaultModel();
}
