#pragma once

#include <QList>
#include <QString>

// The ways a macro can repeat, as the macro editor offers them and the command line reads them: their
// values, the order the screens show them in, and the text keys that name and describe them.
class MacroTypes {
public:
    // Repeats until its key is pressed again; only firmware from 2.0.0 plays it.
    static constexpr int UntilSameKey = 4;

    static const QList<int>& values();
    // The types in the order the create dialog's cards and the editor's type row show them; the one that
    // needs newer firmware only where the mouse has it.
    static QList<int> shownOrder(bool untilSameKeyPlayed);
    // Empty for a value that is not a macro type.
    static QString textKey(int type);
    static QString descriptionKey(int type);
};
