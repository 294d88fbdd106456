#pragma once

#include "cli/exitcode.h"
#include "protocol/failure.h"

#include <QString>

// Why a command did nothing: the exit status and the one English line the user reads on stderr.
struct CommandFailure {
    ExitCode code = ExitCode::Refused;
    QString message;

    static CommandFailure refused(const QString& message) { return {ExitCode::Refused, message}; }
    // A mouse that did not answer or went away fails the device; anything else did nothing and is refused.
    // context: what was under way, put before the failure's detail when the device failed.
    static CommandFailure of(const Failure& failure, const QString& context = {});

    friend bool operator==(const CommandFailure&, const CommandFailure&) = default;
};
