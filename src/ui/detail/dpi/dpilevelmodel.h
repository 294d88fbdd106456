#pragma once

#include "protocol/modeldescription.h"
#include "ui/controls/stablelistmodel.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

// The DPI levels the tab shows, one row each, with which of them is in use.
class DpiLevelModel : public StableListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the DPI tab's view model owns its levels")

public:
    enum Role {
        LevelIndexRole = Qt::UserRole + 1,
        DpiValueRole,
        ColorRole,
        BackgroundColorRole,
        SelectedRole
    };

    using StableListModel::StableListModel;

    void setLevels(const QList<DpiLevel>& levels, int selected);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<DpiLevel> m_levels;
    int m_selected = -1;
};
