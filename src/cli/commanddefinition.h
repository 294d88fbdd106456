#pragma once

#include "cli/commandresult.h"

#include <QCoro/QCoroFwd>
#include <QString>
#include <QStringList>

class CommandRunner;

// One command of the program: the words that name it, what follows them, what it works on and the
// runner's handler that carries it out.
struct CommandDefinition {
    // What may follow the command's words.
    enum class Operands {
        None,
        Number,                // N
        OptionalNumber,        // [INDEX]
        Name,                  // NAME
        File,                  // FILE
        NumberAndName,         // N NAME
        NumberAndOptionalName, // N [NAME]
        NumberAndFile,         // N FILE
        NumberAndText,         // INDEX FUNCTION
        Assignments,           // FIELD=VALUE ...
        Confirmation,          // --yes
        Watch,                 // [--watch]
    };

    // What the command works on: what is made ready before its handler runs, and what its outcome
    // waits for afterwards.
    enum class Needs {
        Listing,     // the devices present; nothing is opened
        StoredLists, // a product's stored lists; the mouse is never opened, so never waited for
        Readings,    // the mouse's answers to its first reads; nothing is sent to it afterwards
        Changes,     // the mouse's answers; what is sent counts as done only once the mouse has it all
        MacroMemory, // as Changes; the stored macro list stays when the macro memory is not written
    };

    using Handler = QCoro::Task<CommandResult> (*)(CommandRunner& runner);

    QStringList words;
    Needs needs;
    Handler handler;
    Operands operands;
    QString synopsis; // the operands as the usage line writes them
    QString summary;  // one line for the program's help
    QString details;  // the command's own help, after its usage line
};
