/*
 * Builds alternating down and up actions of one key with delays only between them.
 */
#include "macrofill.h"

#include "session/rules/macrorecorder.h"

QList<MacroAction> pressesOfA(int events) {
    QList<MacroAction> actions;
    for (int i = 0; i < events; ++i) {
        // Three events give down, delay, up, delay, down: five actions.
        if (i > 0)
            actions.append({MacroRecorder::newId(), MacroAction::Delay, QString(), QString(), 50});
        actions.append({MacroRecorder::newId(), MacroAction::Key, QStringLiteral("KeyA"),
                        i % 2 == 0 ? QStringLiteral("keydown") : QStringLiteral("keyup"), 0});
    }
    return actions;
}
