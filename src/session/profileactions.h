#pragma once

#include "protocol/failure.h"
#include "session/recordref.h"

#include <QByteArray>
#include <QCoro/QCoroFwd>
#include <QString>

class DeviceSession;

// The profile panel's actions, shared by the screens, the tray and the command line. Each names its profile
// by identity and decides against the list as it is stored at that moment, under the settings lock, so that
// another program's change in between can neither take the chosen name, nor fill the list past its limit,
// nor turn an action on one profile into an action on another: a profile that has gone meanwhile is
// refused with "profileGone".
namespace ProfileActions {

// Appends a copy of the current profile under the name, inactive. Refused with the name rule it breaks (the
// text under the dialog's field), "maxLimit" when the list is full, or "profileListChanged" when the current
// profile has gone from the list.
Outcome create(DeviceSession& session, const QString& name);

// Examines an exported profile file for the connected product and appends its profile, inactive. A refusal
// has the toast's headline; an empty file fails with nothing to show, as there is nothing to tell.
Outcome importFile(DeviceSession& session, const QByteArray& file);

// Refused for the onboard profile, or with the name rule the new name breaks.
Outcome rename(DeviceSession& session, const RecordRef& profile, const QString& name);

// Makes the profile the current one, loads it into the mouse and, once the mouse has taken it, marks it
// active; nothing is sent for the active one. When the mouse does not take it ("profileNotReached"), it
// keeps what it had, so the profile is not marked active and the session goes back to the profile in use
// before: the next connection reads the mouse into the active profile, which must not be one whose settings
// never reached it.
QCoro::Task<Outcome> activate(DeviceSession& session, RecordRef profile);

// Writes the profile, as it is stored at this moment, into an export file at the path; a storage failure
// carries the file's error line.
Outcome exportTo(DeviceSession& session, const RecordRef& profile, const QString& path);

// Deletes the profile unless it is the onboard ("" with its detail) or the active one ("noAllowDel").
Outcome remove(DeviceSession& session, const RecordRef& profile);

} // namespace ProfileActions
