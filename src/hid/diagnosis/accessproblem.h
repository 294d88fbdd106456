#pragma once

#include <QHash>
#include <QString>

// One thing that keeps a device from being used, or from being used well, and the one step that mends it.
// Its texts are catalogue keys, so the command line and the screens say the same in any language.
struct AccessProblem {
    enum class Kind {
        RuleMissing,     // the project's udev rule is in no folder udev reads
        RuleNotApplied,  // installed, but the node was not tagged by it
        RemoteSession,   // the rule opens the node to the seat's session, and this one is over SSH
        NoSession,       // the program runs outside any login session
        InactiveSession, // the session is not the one in front at its seat
        AclMissing,      // tagged, at the active seat, yet the access list does not name the user
        NoNode,          // the kernel lists the device but its node is missing
        NotGranted,      // the configurator was not granted the device
        LockHeld,        // another program holds the device's lock
    };

    Kind kind;
    QString command;                // the step as a command to paste; empty when the step is not one
    QHash<QString, QString> values; // the texts' placeholders

    // Whether the device cannot be opened until this is mended.
    bool blocksUse() const;
    // "ruleMissing", as --json names it.
    QString name() const;
    // What is wrong, and what to do about it.
    QString textKey() const;
    QString mendKey() const;
};
