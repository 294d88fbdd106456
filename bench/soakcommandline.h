#pragma once

#include "cli/exitcode.h"

#include <QString>
#include <QStringList>

#include <optional>

class VirtualMouse;

// The command line as another program beside the configurator: its own bus, registry, settings store and
// session on the same settings file, and a mouse that holds what the configurator's mouse holds and gives
// back what the command left in it.
class SoakCommandLine {
public:
    struct Outcome {
        ExitCode code = ExitCode::Done;
        QString message;
        // Why the command line's own session and its mouse disagree afterwards.
        std::optional<QString> broken;
    };

    static Outcome run(VirtualMouse& mouse, const QString& settingsFile, const QStringList& arguments);
};
