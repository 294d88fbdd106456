#include "cli/macrotypes.h"

#include <QHash>

namespace {

const QHash<int, QString>& names() {
    static const QHash<int, QString> table{
        {0, QStringLiteral("cyclicRepetition")},
        {2, QStringLiteral("cycleWhileHolding")},
        {3, QStringLiteral("loopOtherKeysPressed")},
        {MacroTypes::UntilSameKey, QStringLiteral("loopSameKeysPressed")},
    };
    return table;
}

} // namespace

const QList<int>& MacroTypes::values() {
    static const QList<int> types{0, 2, 3, UntilSameKey};
    return types;
}

QString MacroTypes::textKey(int type) {
    return names().value(type);
}
