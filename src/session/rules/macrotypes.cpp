#include "session/rules/macrotypes.h"

#include <QHash>

namespace {

struct TypeTexts {
    QString name;
    QString description;
};

const QHash<int, TypeTexts>& texts() {
    static const QHash<int, TypeTexts> table{
        {0, {QStringLiteral("cyclicRepetition"), QStringLiteral("onceMacro")}},
        {2, {QStringLiteral("cycleWhileHolding"), QStringLiteral("cycleWhileHoldingTip")}},
        {3, {QStringLiteral("loopOtherKeysPressed"), QStringLiteral("loopOtherKeysPressedTip")}},
        {MacroTypes::UntilSameKey,
         {QStringLiteral("loopSameKeysPressed"), QStringLiteral("loopSameKeysPressedTip")}},
    };
    return table;
}

} // namespace

const QList<int>& MacroTypes::values() {
    static const QList<int> types{0, 2, 3, UntilSameKey};
    return types;
}

QList<int> MacroTypes::shownOrder(bool untilSameKeyPlayed) {
    if (untilSameKeyPlayed)
        return {2, UntilSameKey, 3, 0};
    return {2, 3, 0};
}

QString MacroTypes::textKey(int type) {
    return texts().value(type).name;
}

QString MacroTypes::descriptionKey(int type) {
    return texts().value(type).description;
}
