#include "session/profileactions.h"

#include "session/device/devicesession.h"
#include "session/profilestore.h"
#include "session/recordidentity.h"
#include "session/rules/profileedit.h"
#include "session/rules/profileexportfile.h"
#include "session/rules/profilenamerules.h"
#include "session/userfile.h"

#include <QCoro/QCoroTask>

std::optional<UserMessage> ProfileActions::create(DeviceSession& session, const QString& name) {
    std::optional<UserMessage> error;
    const RecordRef current = session.shown().profile();
    session.profile()->setProfiles([&](QList<ProfileRecord> stored) {
        error = createNameError(name, stored);
        if (!error && stored.size() >= ProfileStore::MaxProfiles)
            error = UserMessage::fromKey(QStringLiteral("maxLimit"));
        // The current profile is gone only from a list not read yet, or one another program has just
        // changed; there is nothing to copy then.
        const std::optional<qsizetype> source = RecordIdentity::find(stored, current);
        if (!error && !source)
            error = UserMessage::fromKey(QStringLiteral("profileListChanged"));
        if (error)
            return stored;
        ProfileRecord copy = stored.at(*source);
        copy.name = name;
        copy.active = false;
        copy.id = RecordIdentity::fresh();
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

std::optional<ProfileActions::RenameRefusal>
ProfileActions::rename(DeviceSession& session, const RecordRef& profile, const QString& name) {
    std::optional<RenameRefusal> refusal;
    session.profile()->setProfiles([&](QList<ProfileRecord> stored) {
        const int position = int(RecordIdentity::find(stored, profile).value_or(-1));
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

QCoro::Task<ProfileActions::Activation> ProfileActions::activate(DeviceSession& session, RecordRef profile) {
    const std::optional<ProfileRecord> record = session.profile()->find(profile);
    if (!record)
        co_return Activation::Gone;
    if (record->active)
        co_return Activation::Unchanged;
    const bool loaded = co_await session.profileLoader().load(profile);
    co_return loaded ? Activation::Loaded : Activation::NotReached;
}

std::optional<ProfileActions::ExportRefusal>
ProfileActions::exportTo(DeviceSession& session, const RecordRef& profile, const QString& path) {
    ProfileStore& store = *session.profile();
    store.catchUp();
    const std::optional<ProfileRecord> record = store.find(profile);
    if (!record)
        return EditRefusal::NoSuchProfile;
    if (std::optional<QString> error =
            UserFile::write(path, ProfileExportFile::content(store.productName(), *record)))
        return *error;
    return std::nullopt;
}

std::optional<EditRefusal> ProfileActions::remove(DeviceSession& session, const RecordRef& profile) {
    std::optional<EditRefusal> refusal;
    session.profile()->setProfiles([&](QList<ProfileRecord> stored) {
        const int position = int(RecordIdentity::find(stored, profile).value_or(-1));
        refusal = deletionRefusal(position, stored);
        if (!refusal)
            stored.removeAt(position);
        return stored;
    });
    return refusal;
}
