#pragma once

#include "protocol/macrorecord.h"
#include "ui/controls/stablelistmodel.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

// The macro tab's list: the user's macros in list order, each with its name and the JSON text a dragged row
// carries (the macro as a button function).
class MacroListModel : public StableListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the key settings panel owns its macro list")

public:
    enum Role { NameRole = Qt::UserRole + 1, PayloadRole };

    using StableListModel::StableListModel;

    void setMacros(const QList<MacroRecord>& macros);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<MacroRecord> m_macros;
};
