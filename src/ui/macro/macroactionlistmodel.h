#pragma once

#include "protocol/macroaction.h"
#include "ui/controls/stablelistmodel.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

// The macro editor's action items in order: keys with their label, mouse buttons, delays, each with
// whether it is the press (down arrow filled) or the release (up arrow filled).
class MacroActionListModel : public StableListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the macro editor owns its action list")

public:
    enum Role { KindRole = Qt::UserRole + 1, CodeRole, LabelRole, PressRole, DelayRole };

    using StableListModel::StableListModel;

    const QList<MacroAction>& actions() const { return m_actions; }
    void setActions(const QList<MacroAction>& actions);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<MacroAction> m_actions;
};
