#include "session/rules/macroactionedit.h"

#include "session/rules/macrorecorder.h"

#include <algorithm>

namespace {

// The whole number the text begins with; 0 when it begins with none, the largest delay when it is larger.
int leadingNumber(const QString& text) {
    const QString normalized = text.normalized(QString::NormalizationForm_KC).trimmed();
    qint64 number = 0;
    for (const QChar c : normalized) {
        if (c < u'0' || c > u'9')
            break;
        number = std::min<qint64>(number * 10 + (c.unicode() - u'0'), MacroAction::MaxDelay);
    }
    return int(number);
}

} // namespace

bool MacroActionEdit::holds(const QList<MacroAction>& actions, int index) {
    return index >= 0 && index < actions.size();
}

QList<MacroAction> MacroActionEdit::insert(QList<MacroAction> actions, int index, Side side, NewAction kind) {
    if (!holds(actions, index))
        return actions;
    MacroAction added;
    added.id = MacroRecorder::newId();
    switch (kind) {
    case NewAction::MouseButton:
        added.type = MacroAction::MouseButton;
        added.action = QStringLiteral("mousedown");
        break;
    case NewAction::Key:
        added.type = MacroAction::Key;
        added.action = QStringLiteral("keydown");
        break;
    case NewAction::Delay:
        added.type = MacroAction::Delay;
        added.action = QStringLiteral("time");
        added.delay = DefaultDelay;
        break;
    }
    actions.insert(side == Side::Before ? index : index + 1, added);
    return actions;
}

QList<MacroAction> MacroActionEdit::remove(QList<MacroAction> actions, int index) {
    if (holds(actions, index))
        actions.removeAt(index);
    return actions;
}

QList<MacroAction> MacroActionEdit::move(QList<MacroAction> actions, int from, int to) {
    if (holds(actions, from) && holds(actions, to) && from != to)
        actions.move(from, to);
    return actions;
}

QList<MacroAction> MacroActionEdit::toggleEdge(QList<MacroAction> actions, int index) {
    if (!holds(actions, index))
        return actions;
    QString& action = actions[index].action;
    if (actions.at(index).type == MacroAction::Key)
        action = action == u"keydown" ? QStringLiteral("keyup") : QStringLiteral("keydown");
    else if (actions.at(index).type == MacroAction::MouseButton)
        action = action == u"mousedown" ? QStringLiteral("mouseup") : QStringLiteral("mousedown");
    return actions;
}

QList<MacroAction> MacroActionEdit::setCode(QList<MacroAction> actions, int index, const QString& code) {
    if (holds(actions, index) && actions.at(index).type != MacroAction::Delay)
        actions[index].webCode = code;
    return actions;
}

QList<MacroAction> MacroActionEdit::setDelay(QList<MacroAction> actions, int index, const QString& text) {
    if (holds(actions, index) && actions.at(index).type == MacroAction::Delay)
        actions[index].delay = delayFromText(text);
    return actions;
}

int MacroActionEdit::delayFromText(const QString& text) {
    const int delay = leadingNumber(text);
    return delay == 0 ? DefaultDelay : delay;
}

int MacroActionEdit::standardDelayFromText(const QString& text) {
    return leadingNumber(text);
}
