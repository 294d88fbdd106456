#pragma once

#include <QList>
#include <QString>

// The ways a macro can repeat, as the macro editor offers them, and the text keys that name them.
class MacroTypes {
public:
    // Repeats until its key is pressed again; only firmware from 2.0.0 plays it.
    static constexpr int UntilSameKey = 4;

    static const QList<int>& values();
    // Empty for a value that is not a macro type.
    static QString textKey(int type);
};
