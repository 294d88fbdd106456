#include "session/profileactions.h"

#include "session/devicesession.h"
#include "session/profilestore.h"
#include "session/rules/profileedit.h"

bool ProfileActions::activate(DeviceSession& session, int position) {
    ProfileStore& store = *session.profile();
    const QList<ProfileRecord> profiles = store.profiles();
    if (position < 0 || position >= profiles.size() || profiles.at(position).active)
        return false;
    session.setProfileIndex(position);
    store.activeProfile(position);
    session.loadCustomProfile(profiles.at(position));
    return true;
}

std::optional<EditRefusal> ProfileActions::remove(DeviceSession& session, int position) {
    ProfileStore& store = *session.profile();
    if (const std::optional<EditRefusal> refusal = deletionRefusal(position, store.profiles()))
        return refusal;
    if (!store.delProfile(position))
        return EditRefusal::NoSuchProfile;
    session.setProfileIndex(profileIndexAfterDeletion(session.profileIndex(), position));
    return std::nullopt;
}
