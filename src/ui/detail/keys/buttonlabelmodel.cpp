#include "ui/detail/keys/buttonlabelmodel.h"

#include "keys/buttonfunctionname.h"
#include "keys/shippedkeydata.h"

#include <algorithm>

namespace {

// The function code of a button that calls a macro.
constexpr int MacroType = 112;

const MouseKey* keyOf(const QList<MouseKey>& keys, int index) {
    const auto key = std::find_if(keys.cbegin(), keys.cend(),
                                  [index](const MouseKey& candidate) { return candidate.index == index; });
    return key != keys.cend() ? &*key : nullptr;
}

} // namespace

void ButtonLabelModel::setState(const State& state, const Translate& translate) {
    QStringList names;
    for (int index = 0; index < state.layout.size(); ++index) {
        const MouseKey* key = keyOf(state.keys, index);
        names.append(key ? shownName(*key, translate) : QString());
    }
    replaceRows(int(m_state.layout.size()), int(state.layout.size()), state == m_state && names == m_names,
                [&] {
                    m_state = state;
                    m_names = names;
                });
}

QString ButtonLabelModel::shownName(const MouseKey& key, const Translate& translate) {
    // A profile file may carry a button without a name; its function still names it.
    if (key.keyName.trimmed().isEmpty()) {
        const ShippedKeyData& shipped = ShippedKeyData::get();
        return readableFunctionName(shipped.catalogueOrEmpty(), shipped.translatedSystemKeys(translate),
                                    key.function(), translate);
    }
    return key.type == MacroType ? key.keyName : translate(key.keyName);
}

bool ButtonLabelModel::hasLabel(KeyPanelLayout layout, int index) {
    return layout == KeyPanelLayout::Standard || (index != 6 && index != 7);
}

int ButtonLabelModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_state.layout.size());
}

QVariant ButtonLabelModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const KeyLayout& layout = m_state.layout.at(row);
    switch (role) {
    case ButtonIndexRole:
        return row;
    case NameRole:
        return m_names.value(row);
    case SelectedRole:
        return row == m_state.selected;
    case AtDefaultRole: {
        const MouseKey* key = keyOf(m_state.keys, row);
        return key && isButtonAtDefault(m_state.panelLayout, row, key->function());
    }
    case LabelledRole:
        return hasLabel(m_state.panelLayout, row);
    case KeyXRole:
        return layout.keyLeft.value_or(layout.keyRight.value_or(0));
    case AnchoredRightRole:
        return !layout.keyLeft.has_value();
    case KeyTopRole:
        return layout.keyTop;
    case Line1LeftRole:
        return layout.line1Left;
    case Line1TopRole:
        return layout.line1Top;
    case Line1WidthRole:
        return layout.line1Width;
    case Line2LeftRole:
        return layout.line2Left;
    case Line2TopRole:
        return layout.line2Top;
    case Line2WidthRole:
        return layout.line2Width;
    case Line2RotateRole:
        return layout.line2Rotate;
    case DotLeftRole:
        return layout.keyDotLeft;
    case DotTopRole:
        return layout.keyDotTop;
    default:
        return {};
    }
}

QHash<int, QByteArray> ButtonLabelModel::roleNames() const {
    return {{ButtonIndexRole, "buttonIndex"},
            {NameRole, "name"},
            {SelectedRole, "selected"},
            {AtDefaultRole, "atDefault"},
            {LabelledRole, "labelled"},
            {KeyXRole, "keyX"},
            {AnchoredRightRole, "anchoredRight"},
            {KeyTopRole, "keyTop"},
            {Line1LeftRole, "line1Left"},
            {Line1TopRole, "line1Top"},
            {Line1WidthRole, "line1Width"},
            {Line2LeftRole, "line2Left"},
            {Line2TopRole, "line2Top"},
            {Line2WidthRole, "line2Width"},
            {Line2RotateRole, "line2Rotate"},
            {DotLeftRole, "dotLeft"},
            {DotTopRole, "dotTop"}};
}
