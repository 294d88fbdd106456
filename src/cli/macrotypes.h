#pragma once

#include <QList>
#include <QString>

// The ways a macro can repeat, as the macro editor offers them, and the text keys that name them.
class MacroTypes {
public:
    static const QList<int>& values();
    // Empty for a value that is not a macro type.
    static QString textKey(int type);
};
