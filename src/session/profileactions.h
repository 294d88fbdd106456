#pragma once

#include "session/rules/editrefusal.h"
#include "session/rules/profileimport.h"
#include "session/rules/usermessage.h"

#include <QByteArray>
#include <QString>

#include <optional>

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

// Makes the profile at the position the active and current one and loads it into the mouse. False when it
// already was the active one (nothing is sent again) or there is no such profile.
bool activate(DeviceSession& session, int position);

// Deletes the profile at the position unless it is the onboard or the active one; the session's current
// profile keeps naming the same profile.
std::optional<EditRefusal> remove(DeviceSession& session, int position);

} // namespace ProfileActions
