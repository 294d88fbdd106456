#pragma once

#include "cli/exitcode.h"

#include <QString>

// Why a command did nothing: the exit status and the one English line the user reads on stderr.
struct CommandFailure {
    ExitCode code = ExitCode::Refused;
    QString message;

    static CommandFailure refused(const QString& message) { return {ExitCode::Refused, message}; }

    friend bool operator==(const CommandFailure&, const CommandFailure&) = default;
};
