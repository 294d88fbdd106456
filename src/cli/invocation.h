#pragma once

#include "cli/commanddefinition.h"
#include "cli/commandfailure.h"
#include "cli/simulatedfaults.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// What the user asked for on the command line: the program's options, the command and its operands,
// checked for their form (counts, whole numbers) but not yet against the mouse or the stored lists.
struct Invocation {
    bool simulate = false;
    SimulatedFaults faults; // only with simulate
    QString replayFile;     // empty: no replay
    QString recordFile;     // empty: no recording
    bool recordKeystrokes = false;
    QString settingsFile; // empty: the configurator's own settings, or a fresh one with simulate
    QString device;       // empty: the cabled mouse before the receiver
    bool trace = false;
    bool json = false;
    bool help = false;
    bool confirmed = false;
    bool watch = false;

    QStringList words;                             // the command's words as typed, for the help of a group
    const CommandDefinition* definition = nullptr; // none when only help was asked for
    std::optional<int> number;                     // INDEX or N
    QString text;                                  // NAME, FILE or FUNCTION
    bool textGiven = false;                        // the text was given, if only as an empty one
    QStringList assignments;                       // FIELD=VALUE

    // arguments: without the program's name.
    static std::variant<Invocation, CommandFailure> parse(const QStringList& arguments);
};
