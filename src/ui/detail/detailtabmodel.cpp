#include "ui/detail/detailtabmodel.h"

#include <algorithm>

const QList<DetailTabModel::Tab>& DetailTabModel::tabs() {
    static const QList<Tab> table{
        {QStringLiteral("mousekey"), QStringLiteral("keySetting"), QStringLiteral("qrc:/svgs/tab_mouse.svg")},
        {QStringLiteral("mousedpi"), QStringLiteral("dpiSetting"), QStringLiteral("qrc:/svgs/tab_dpi.svg")},
        {QStringLiteral("mouseconfig"), QStringLiteral("performanceSetting"), QString()},
        {QStringLiteral("mousesetting"), QStringLiteral("otherSetting"),
         QStringLiteral("qrc:/svgs/tab_config.svg")},
    };
    return table;
}

bool DetailTabModel::isTab(const QString& key) {
    return std::any_of(tabs().begin(), tabs().end(), [&key](const Tab& tab) { return tab.key == key; });
}

int DetailTabModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(tabs().size());
}

QVariant DetailTabModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Tab& tab = tabs().at(index.row());
    switch (role) {
    case KeyRole:
        return tab.key;
    case LabelKeyRole:
        return tab.labelKey;
    case IconRole:
        return tab.icon;
    default:
        return {};
    }
}

QHash<int, QByteArray> DetailTabModel::roleNames() const {
    return {{KeyRole, "key"}, {LabelKeyRole, "labelKey"}, {IconRole, "icon"}};
}
