#include "session/profileactions.h"

#include "session/devicesession.h"
#include "session/profilestore.h"
#include "session/rules/profileedit.h"
#include "session/rules/profilenamerules.h"

std::optional<UserMessage> ProfileActions::create(DeviceSession& session, const QString& name) {
    std::optional<UserMessage> error;
    const int source = session.profileIndex();
    session.profile()->setProfiles([&](QList<ProfileRecord> stored) {
        error = createNameError(name, stored);
        if (!error && stored.size() >= ProfileStore::MaxProfiles)
            error = UserMessage::fromKey(QStringLiteral("maxLimit"));
        // Only a list not read yet has no profile to copy.
        if (!error && (source < 0 || source >= stored.size()))
            error = UserMessage::fromKey(QStringLiteral("saveFail"));
        if (error)
            return stored;
        ProfileRecord copy = stored.at(source);
        copy.name = name;
        copy.active = false;
        stored.append(copy);
        return stored;
    });
    return error;
}

ImportOutcome ProfileActions::importFile(DeviceSession& session, const QByteArray& file) {
    ImportOutcome outcome;
    const QString deviceName = session.deviceName();
    session.profile()->setProfiles([&](QList<ProfileRecord> stored) {
        outcome = importProfile(file, deviceName, stored);
        if (const auto* profile = std::get_if<ProfileRecord>(&outcome))
            stored.append(*profile);
        return stored;
    });
    return outcome;
}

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
