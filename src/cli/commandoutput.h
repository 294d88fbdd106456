#pragma once

#include "cli/exitcode.h"

#include <QJsonValue>
#include <QString>

#include <functional>

// Output that comes while a command runs, one line at a time, each to be written as it comes.
using LineSink = std::function<void(const QString& line)>;

// A command's result in both of its forms: JSON for --json, aligned text otherwise.
struct CommandOutput {
    QJsonValue json;
    QString text;
    bool oneLine = false;           // JSON on one line as well, for output a script reads line by line
    ExitCode code = ExitCode::Done; // what the program exits with once it has printed this

    // The form asked for, ending in a newline.
    QString render(bool asJson) const;
};
