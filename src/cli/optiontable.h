#pragma once

#include "cli/commanddefinition.h"
#include "cli/programoption.h"

#include <QList>
#include <QString>

// The program's options in the order its help lists them. The parser, the help, the manual page and the
// shell completion read the same table, so none of them can know an option the others do not.
class OptionTable {
public:
    static const QList<ProgramOption>& all();
    // The option this argument names, by its name or its short name; null for none.
    static const ProgramOption* find(const QString& argument);
    // The option that only the commands whose operands take this form accept ("--yes", "--watch"); empty
    // for a form without one.
    static QString forOperands(CommandDefinition::Operands operands);
};
