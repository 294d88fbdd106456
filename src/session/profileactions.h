#pragma once

#include "session/recordref.h"
#include "session/rules/editrefusal.h"
#include "session/rules/profileimport.h"
#include "session/rules/usermessage.h"

#include <QByteArray>
#include <QCoro/QCoroFwd>
#include <QString>

#include <optional>
#include <variant>

class DeviceSession;

// The profile panel's actions, shared by the screens, the tray and the command line. Each names its profile
// by identity and decides against the list as it is stored at that moment, under the settings lock, so that
// another program's change in between can neither take the chosen name, nor fill the list past its limit,
// nor turn an action on one profile into an action on another: a profile that has gone meanwhile is
// refused as NoSuchProfile.
namespace ProfileActions {

// Appends a copy of the current profile under the name, inactive; the name rule it breaks, or "maxLimit" when
// the list is full, otherwise nothing.
std::optional<UserMessage> create(DeviceSession& session, const QString& name);

// Examines an exported profile file for the connected product and appends its profile, inactive.
ImportOutcome importFile(DeviceSession& session, const QByteArray& file);

// Why a profile was not renamed: the profile (the onboard one, or one that has gone) or the name.
using RenameRefusal = std::variant<EditRefusal, UserMessage>;

std::optional<RenameRefusal> rename(DeviceSession& session, const RecordRef& profile, const QString& name);

enum class Activation {
    // The profile was the active one already: nothing was sent.
    Unchanged,
    // The profile has gone (another program deleted it): nothing was sent.
    Gone,
    Loaded,
    // The mouse did not take the profile and keeps what it had, so it is not marked active and the session
    // went back to the profile in use before: the next connection reads the mouse into the active profile,
    // which must not be one whose settings never reached it.
    NotReached,
};

// Makes the profile the current one, loads it into the mouse and, once the mouse has taken it, marks it
// active.
QCoro::Task<Activation> activate(DeviceSession& session, RecordRef profile);

// Why a profile was not exported: it has gone, or the file's error line.
using ExportRefusal = std::variant<EditRefusal, QString>;

// Writes the profile, as it is stored at this moment, into an export file at the path.
std::optional<ExportRefusal> exportTo(DeviceSession& session, const RecordRef& profile, const QString& path);

// Deletes the profile unless it is the onboard or the active one.
std::optional<EditRefusal> remove(DeviceSession& session, const RecordRef& profile);

} // namespace ProfileActions
