#pragma once

#include "session/editlanding.h"
#include "session/recordref.h"

#include <functional>

class ProfileStore;
struct ProfileRecord;

// Where an edit of a profile lands once the device's lock is held: on the mouse while the mouse holds
// that profile, otherwise into the profile's stored record alone.
class EditTarget {
public:
    explicit EditTarget(ProfileStore& profiles) : m_profiles(profiles) {}

    // Whether the mouse holds the profile, as the settings file says at this moment: another program's
    // activation marks the profile it loaded before it lets the lock go.
    bool mouseHolds(const RecordRef& profile) const;
    // The edit goes into the profile's stored record alone: kept there, or nowhere when it has gone.
    EditLanding storeOnly(const RecordRef& profile, const std::function<void(ProfileRecord&)>& edit) const;

private:
    ProfileStore& m_profiles;
};
