#pragma once

#include "cli/commanddefinition.h"

#include <QString>
#include <QStringList>

// The texts of --help: the program's, a group's ("profile --help") and each command's, and the parts of
// them the manual page takes as they are.
class HelpText {
public:
    static inline const QString Program = QStringLiteral("krv512qx-ctl");

    // "krv512qx-ctl [options] COMMAND ...".
    static QString programUsage();
    // What the program does, before its commands.
    static QString introduction();
    // The commands that never open the mouse.
    static QString storedLists();
    static QString usageLine(const CommandDefinition& definition);
    // A command's own text, after its usage line.
    static QString details(const CommandDefinition& definition);

    static QString program();
    static QString command(const CommandDefinition& definition);
    // Help for what the words name: a command, a group of commands, or (unknown words) the program.
    static QString forWords(const QStringList& words);
};
