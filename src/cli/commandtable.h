#pragma once

#include "cli/commanddefinition.h"

#include <QList>
#include <QStringList>

// Every command the program knows, in the order its help lists them. The parser, the help and the runner
// read the same table, so a command's usage line is always the one it is parsed by, and adding a command
// is adding its entry and its handler.
class CommandTable {
public:
    static const QList<CommandDefinition>& all();
    // The command named by exactly these words.
    static const CommandDefinition* find(const QStringList& words);
    // The commands whose words begin with these (a group such as "profile").
    static QList<const CommandDefinition*> startingWith(const QStringList& words);
    // The commands whose operands take this form, such as an option only they accept.
    static QList<const CommandDefinition*> taking(CommandDefinition::Operands operands);

private:
    // Names the runner's handlers, which are the table's to reach.
    static QList<CommandDefinition> make();
};
