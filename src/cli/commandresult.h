#pragma once

#include "cli/commandfailure.h"
#include "cli/commandoutput.h"

#include <variant>

// What a command came to: its output, or why it did nothing.
using CommandResult = std::variant<CommandOutput, CommandFailure>;
