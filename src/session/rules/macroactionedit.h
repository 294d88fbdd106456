#pragma once

#include "protocol/macroaction.h"

#include <QList>
#include <QString>

// The edits the macro editor makes to an action list by hand: inserting a new action beside another,
// removing one, moving one by dragging, switching a press to a release, capturing a key or button, and
// typing a delay. Each returns the new list; an index the list does not hold changes nothing.
class MacroActionEdit {
public:
    enum class NewAction { MouseButton, Key, Delay };
    enum class Side { Before, After };

    // A delay typed as nothing, or as 0, becomes this; so does a new one, which holds it from the start so
    // that one left alone is never saved as no time.
    static constexpr int DefaultDelay = 50;

    static QList<MacroAction> insert(QList<MacroAction> actions, int index, Side side, NewAction kind);
    static QList<MacroAction> remove(QList<MacroAction> actions, int index);
    // The action dragged from `from` takes the place of the one at `to`; those between move by one.
    static QList<MacroAction> move(QList<MacroAction> actions, int from, int to);
    // keydown and keyup, mousedown and mouseup, the one for the other.
    static QList<MacroAction> toggleEdge(QList<MacroAction> actions, int index);
    // What a capture gives a key or mouse-button action: a key's physical code, a button's number.
    static QList<MacroAction> setCode(QList<MacroAction> actions, int index, const QString& code);
    static QList<MacroAction> setDelay(QList<MacroAction> actions, int index, const QString& text);

    // The delay field's text as milliseconds: the whole number it begins with (digits as an input method
    // types them too), within what the mouse holds, and DefaultDelay for nothing or 0.
    static int delayFromText(const QString& text);
    // The standard delay field's text: the same number, but an emptied field counts as 0.
    static int standardDelayFromText(const QString& text);

private:
    static bool holds(const QList<MacroAction>& actions, int index);
};
