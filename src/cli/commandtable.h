#pragma once

#include "cli/commanddefinition.h"

#include <QList>
#include <QStringList>

// Every command the program knows, in the order its help lists them. The parser and the help read the same
// table, so a command's usage line is always the one it is parsed by.
class CommandTable {
public:
    static const QList<CommandDefinition>& all();
    // The command named by exactly these words.
    static const CommandDefinition* find(const QStringList& words);
    // The commands whose words begin with these (a group such as "profile").
    static QList<const CommandDefinition*> startingWith(const QStringList& words);
};
