#pragma once

#include "keys/translate.h"
#include "protocol/modeldescription.h"
#include "protocol/mousekey.h"
#include "session/rules/buttondefaults.h"
#include "ui/controls/stablelistmodel.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

// The labels of the key assignment screen's mouse picture, one row per entry of the model's layout (the
// button of the same index): where the label, its two leader lines and its dot sit, the name the label
// shows, whether the button is selected or still does its factory function, and whether it has a label at
// all (the alternative layout draws none for the wheel directions).
class ButtonLabelModel : public StableListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the key map's view model owns its labels")

public:
    enum Role {
        ButtonIndexRole = Qt::UserRole + 1,
        NameRole,
        SelectedRole,
        AtDefaultRole,
        LabelledRole,
        // The label's left edge, or its right edge's distance from the picture box's right when
        // AnchoredRightRole holds.
        KeyXRole,
        AnchoredRightRole,
        KeyTopRole,
        Line1LeftRole,
        Line1TopRole,
        Line1WidthRole,
        Line2LeftRole,
        Line2TopRole,
        Line2WidthRole,
        Line2RotateRole,
        DotLeftRole,
        DotTopRole
    };

    struct State {
        QList<KeyLayout> layout;
        QList<MouseKey> keys;
        KeyPanelLayout panelLayout = KeyPanelLayout::Standard;
        int selected = -1;

        friend bool operator==(const State&, const State&) = default;
    };

    using StableListModel::StableListModel;

    void setState(const State& state, const Translate& translate);

    // The button name rule: a macro's name as it is, any other name through the catalogue; a button without
    // a name is named from its function.
    static QString shownName(const MouseKey& key, const Translate& translate);
    // Whether the layout draws a label (and so a selection and a drop target) for the button.
    static bool hasLabel(KeyPanelLayout layout, int index);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    State m_state;
    QStringList m_names;
};
