#include "ui/detail/dpi/dpilevelmodel.h"

#include <QColor>

void DpiLevelModel::setLevels(const QList<DpiLevel>& levels, int selected) {
    replaceRows(int(m_levels.size()), int(levels.size()), levels == m_levels && selected == m_selected, [&] {
        m_levels = levels;
        m_selected = selected;
    });
}

int DpiLevelModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_levels.size());
}

QVariant DpiLevelModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DpiLevel& level = m_levels.at(index.row());
    switch (role) {
    case LevelIndexRole:
        return index.row();
    case DpiValueRole:
        return level.dpiValue;
    case ColorRole:
        return QColor::fromString(level.dpiColor);
    case BackgroundColorRole:
        // "#rrggbbaa" as the model description writes it; QColor reads eight digits as alpha first.
        return QColor::fromString(u'#' + level.dpiBgColor.mid(7, 2) + level.dpiBgColor.mid(1, 6));
    case SelectedRole:
        return index.row() == m_selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> DpiLevelModel::roleNames() const {
    return {{LevelIndexRole, "levelIndex"},
            {DpiValueRole, "dpiValue"},
            {ColorRole, "levelColor"},
            {BackgroundColorRole, "backgroundColor"},
            {SelectedRole, "selected"}};
}
