#include "ui/macroactionlistmodel.h"

#include "keys/keytables.h"

void MacroActionListModel::setActions(const QList<MacroAction>& actions) {
    replaceRows(int(m_actions.size()), int(actions.size()), actions == m_actions,
                [&] { m_actions = actions; });
}

int MacroActionListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_actions.size());
}

QVariant MacroActionListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_actions.size())
        return {};
    const MacroAction& action = m_actions.at(index.row());
    switch (role) {
    case KindRole:
        return action.type;
    case CodeRole:
        return action.webCode;
    case LabelRole:
        // A key without a label shows an empty box and keeps its code.
        return action.type == MacroAction::Key ? getKeyLabel(action.webCode) : QString();
    case PressRole:
        return action.action == u"keydown" || action.action == u"mousedown";
    case DelayRole:
        return action.delay;
    default:
        return {};
    }
}

QHash<int, QByteArray> MacroActionListModel::roleNames() const {
    return {{KindRole, "kind"},
            {CodeRole, "code"},
            {LabelRole, "label"},
            {PressRole, "press"},
            {DelayRole, "delay"}};
}
