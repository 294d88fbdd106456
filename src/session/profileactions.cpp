#include "session/profileactions.h"

#include "session/devicesession.h"
#include "session/profilestore.h"
#include "session/rules/profileedit.h"
#include "session/rules/profileexportfile.h"
#include "session/rules/profilenamerules.h"
#include "session/userfile.h"

#include <QCoro/QCoroTask>
#include <QPointer>

std::optional<UserMessage> ProfileActions::create(DeviceSession& session, const QString& name) {
    std::optional<UserMessage> error;
    const int source = session.profileIndex();
    session.profile()->setProfiles([&](QList<ProfileRecord> stored) {
        error = createNameError(name, stored);
        if (!error && stored.size() >= ProfileStore::MaxProfiles)
            error = UserMessage::fromKey(QStringLiteral("maxLimit"));
        // Only a list not read yet has no profile to copy.
        if (!error && (source < 0 || source >= stored.size()))
            error = UserMessage::fromKey(QStringLiteral("profileListChanged"));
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
    const QString deviceName = session.profile()->productName();
    session.profile()->setProfiles([&](QList<ProfileRecord> stored) {
        outcome = importProfile(file, deviceName, stored);
        if (const auto* profile = std::get_if<ProfileRecord>(&outcome))
            stored.append(*profile);
        return stored;
    });
    return outcome;
}

std::optional<ProfileActions::RenameRefusal> ProfileActions::rename(DeviceSession& session, int position,
                                                                    const QString& name) {
    std::optional<RenameRefusal> refusal;
    session.profile()->setProfiles([&](QList<ProfileRecord> stored) {
        if (const auto edit = renameRefusal(position, stored))
            refusal = *edit;
        else if (const auto error = renameNameError(name, position, stored))
            refusal = *error;
        else
            stored[position].name = name;
        return stored;
    });
    return refusal;
}

QCoro::Task<ProfileActions::Activation> ProfileActions::activate(DeviceSession& session, int position) {
    const QPointer<DeviceSession> alive(&session);
    ProfileStore& store = *session.profile();
    const QList<ProfileRecord> profiles = store.profiles();
    if (position < 0 || position >= profiles.size() || profiles.at(position).active)
        co_return Activation::Unchanged;
    const int previousIndex = session.profileIndex();
    const std::optional<MouseConfig> previousConfig = session.mouseConfigInfo();
    const QList<MouseKey> previousKeys = session.mouseKeys();
    session.setProfileIndex(position);
    const ProfileRecord record = profiles.at(position);
    const bool loaded = co_await session.loadCustomProfile(record);
    if (!alive)
        co_return Activation::NotReached;
    // Marked active (and the settings file written) only once the mouse holds it.
    if (loaded) {
        store.activeProfile(position);
        co_return Activation::Loaded;
    }
    session.setProfileIndex(previousIndex);
    if (previousConfig)
        session.setMouseConfigInfo(*previousConfig);
    session.setMouseKeys(previousKeys);
    session.setDpiSyncData(true);
    co_return Activation::NotReached;
}

std::optional<QString> ProfileActions::exportTo(const DeviceSession& session, int position,
                                                const QString& path) {
    const QList<ProfileRecord> profiles = session.profile()->profiles();
    if (position < 0 || position >= profiles.size())
        return QStringLiteral("there is no profile %1").arg(position);
    return UserFile::write(
        path, ProfileExportFile::content(session.profile()->productName(), profiles.at(position)));
}

std::optional<EditRefusal> ProfileActions::remove(DeviceSession& session, int position) {
    ProfileStore& store = *session.profile();
    if (const std::optional<EditRefusal> refusal = deletionRefusal(position, store.profiles()))
        return refusal;
    // The session may follow the moved active mark while the list changes; the index before decides.
    const int before = session.profileIndex();
    if (!store.delProfile(position))
        return EditRefusal::NoSuchProfile;
    session.setProfileIndex(profileIndexAfterDeletion(before, position));
    return std::nullopt;
}
