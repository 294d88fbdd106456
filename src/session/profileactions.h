#pragma once

#include "session/rules/editrefusal.h"
#include "session/rules/profileimport.h"
#include "session/rules/usermessage.h"

#include <QByteArray>
#include <QCoro/QCoroFwd>
#include <QString>

#include <optional>
#include <variant>

class DeviceSession;

// The profile panel's actions, shared by the screens and the command line. Those that add a profile decide
// against the list as it is stored at that moment, under the settings lock, so that another program's change
// in between can neither take the chosen name nor fill the list past its limit.
namespace ProfileActions {

// Appends a copy of the current profile under the name, inactive; the name rule it breaks, or "maxLimit" when
// the list is full, otherwise nothing.
std::optional<UserMessage> create(DeviceSession& session, const QString& name);

// Examines an exported profile file for the connected product and appends its profile, inactive.
ImportOutcome importFile(DeviceSession& session, const QByteArray& file);

// Why a profile was not renamed: the profile (the onboard one, or none at the position) or the name.
using RenameRefusal = std::variant<EditRefusal, UserMessage>;

// Renames the profile at the position, judged against the list as stored at that moment.
std::optional<RenameRefusal> rename(DeviceSession& session, int position, const QString& name);

enum class Activation {
    // The profile was the active one already, or there is none at the position: nothing was sent.
    Unchanged,
    Loaded,
    // The mouse did not take the profile and keeps what it had, so it is not marked active and the session
    // went back to the profile in use before: the next connection reads the mouse into the active profile,
    // which must not be one whose settings never reached it.
    NotReached,
};

// Makes the profile at the position the current one, loads it into the mouse and, once the mouse has taken
// it, marks it active.
QCoro::Task<Activation> activate(DeviceSession& session, int position);

// Writes the profile at the position into an export file at the path: the error line, or nothing.
std::optional<QString> exportTo(const DeviceSession& session, int position, const QString& path);

// Deletes the profile at the position unless it is the onboard or the active one; the session's current
// profile keeps naming the same profile.
std::optional<EditRefusal> remove(DeviceSession& session, int position);

} // namespace ProfileActions
