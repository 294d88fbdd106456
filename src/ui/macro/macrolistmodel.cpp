#include "ui/macro/macrolistmodel.h"

#include "session/rules/buttonassignment.h"

void MacroListModel::setMacros(const QList<MacroRecord>& macros) {
    replaceRows(int(m_macros.size()), int(macros.size()), macros == m_macros, [&] { m_macros = macros; });
}

int MacroListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_macros.size());
}

QVariant MacroListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_macros.size())
        return {};
    const MacroRecord& macro = m_macros.at(index.row());
    if (role == NameRole)
        return macro.name;
    if (role == PayloadRole)
        return QString::fromUtf8(ButtonAssignment::fromMacro(index.row(), macro).toDragPayload());
    return {};
}

QHash<int, QByteArray> MacroListModel::roleNames() const {
    return {{NameRole, "name"}, {PayloadRole, "payload"}};
}
