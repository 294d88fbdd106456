#pragma once

#include "session/rules/editrefusal.h"

#include <optional>

class DeviceSession;

// The profile panel's two actions that reach beyond the list, shared by the screens and the command line.
namespace ProfileActions {

// Makes the profile at the position the active and current one and loads it into the mouse. False when it
// already was the active one (nothing is sent again) or there is no such profile.
bool activate(DeviceSession& session, int position);

// Deletes the profile at the position unless it is the onboard or the active one; the session's current
// profile keeps naming the same profile.
std::optional<EditRefusal> remove(DeviceSession& session, int position);

} // namespace ProfileActions
