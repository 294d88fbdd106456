#pragma once

#include <QString>

// One of the program's own options, which it takes anywhere on its command line, before or after the
// command: what the parser looks it up by, and what the help, the manual page and the shell completion
// say of it.
struct ProgramOption {
    enum class Id {
        Simulate,
        Fault,
        Replay,
        Settings,
        Device,
        Trace,
        Record,
        RecordKeystrokes,
        Json,
        Help,
        EndOfOptions
    };

    Id id;
    QString name;
    QString shortName;   // empty for none
    QString valueName;   // the value that follows the option, as the help names it; empty for a switch
    QString description; // lines as the help writes them beside the option

    bool takesValue() const { return !valueName.isEmpty(); }
    // "-h, --help", "--device".
    QString names() const { return shortName.isEmpty() ? name : shortName + QStringLiteral(", ") + name; }
    // The option as the help lists it: "--device NAME".
    QString term() const { return takesValue() ? names() + QLatin1Char(' ') + valueName : names(); }
};
