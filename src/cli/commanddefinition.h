#pragma once

#include <QString>
#include <QStringList>

// One command of the program: the words that name it, what follows them, and what it does.
struct CommandDefinition {
    enum class Command {
        List,
        Info,
        ConfigGet,
        ConfigSet,
        ButtonsGet,
        ButtonsSet,
        ButtonsReset,
        MacroList,
        MacroShow,
        MacroDelete,
        MacroUpload,
        MacroImport,
        ProfileList,
        ProfileActivate,
        ProfileCreate,
        ProfileRename,
        ProfileDelete,
        ProfileExport,
        ProfileImport,
        FactoryReset,
    };

    // What may follow the command's words.
    enum class Operands {
        None,
        Number,         // N
        OptionalNumber, // [INDEX]
        Name,           // NAME
        File,           // FILE
        NumberAndName,  // N NAME
        NumberAndFile,  // N FILE
        NumberAndText,  // INDEX FUNCTION
        Assignments,    // FIELD=VALUE ...
        Confirmation,   // --yes
    };

    Command command;
    QStringList words;
    Operands operands;
    QString synopsis; // the operands as the usage line writes them
    QString summary;  // one line for the program's help
    QString details;  // the command's own help, after its usage line
};
