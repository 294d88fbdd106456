#include "ui/macro/macroactionlistmodel.h"

#include "keys/keytables.h"

#include <algorithm>

void MacroActionListModel::setActions(const QList<MacroAction>& actions) {
    // Edits touch one place of the list (a recorded event appended, an item inserted, removed or moved):
    // what stays before and after it keeps its items.
    const auto shorter = std::min(m_actions.size(), actions.size());
    const auto kept = std::mismatch(m_actions.begin(), m_actions.begin() + shorter, actions.begin()).first -
                      m_actions.begin();
    const auto keptAtEnd =
        std::mismatch(m_actions.rbegin(), m_actions.rbegin() + (shorter - kept), actions.rbegin()).first -
        m_actions.rbegin();
    replaceMiddle(int(m_actions.size()), int(actions.size()), int(kept), int(keptAtEnd),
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
