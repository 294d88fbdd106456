#pragma once

#include <QString>

#include <optional>

class DeviceSession;
class VirtualMouse;

// What must hold between the virtual mouse, the session and the stored lists whenever the mouse is
// connected and no exchange is under way. Each answers why it does not hold, or nothing.
namespace SoakInvariants {

// The mouse's configuration and button blocks hold what the session shows (the configuration without the
// light mode and the level flag, which are never written, and with the level the mouse last reported as
// its own), and its macro memory holds the image of the stored macro list (or was never written, while
// the list is empty).
std::optional<QString> mouseMatchesSession(const DeviceSession& session, VirtualMouse& mouse);

// The session's current profile is the only active one and holds what the session shows.
std::optional<QString> profileMatchesSession(const DeviceSession& session);

// The profile and macro lists in the settings file, read by a store of their own, equal the session's.
std::optional<QString> fileMatchesSession(const DeviceSession& session, const QString& settingsFile);

} // namespace SoakInvariants
