#pragma once

#include "cli/commanddefinition.h"

#include <QString>
#include <QStringList>

// The texts of --help: the program's, a group's ("profile --help") and each command's.
class HelpText {
public:
    static QString usageLine(const CommandDefinition& definition);
    static QString program();
    static QString command(const CommandDefinition& definition);
    // Help for what the words name: a command, a group of commands, or (unknown words) the program.
    static QString forWords(const QStringList& words);
};
