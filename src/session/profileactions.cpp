#include "session/profileactions.h"

#include "session/device/devicesession.h"
#include "session/profilestore.h"
#include "session/recordidentity.h"
#include "session/rules/profileedit.h"
#include "session/rules/profileexportfile.h"
#include "session/rules/profileimport.h"
#include "session/rules/profilenamerules.h"
#include "session/userfile.h"

#include <QCoro/QCoroTask>

Outcome ProfileActions::create(DeviceSession& session, const QString& name) {
    Outcome failure;
    const RecordRef current = session.shown().profile();
    session.profile()->setProfiles([&](QList<ProfileRecord> stored) {
        std::optional<UserMessage> error = createNameError(name, stored);
        if (!error && stored.size() >= ProfileStore::MaxProfiles)
            error = UserMessage::fromKey(QStringLiteral("maxLimit"));
        // The current profile is gone only from a list not read yet, or one another program has just
        // changed; there is nothing to copy then.
        const std::optional<qsizetype> source = RecordIdentity::find(stored, current);
        if (!error && !source)
            error = UserMessage::fromKey(QStringLiteral("profileListChanged"));
        if (error) {
            failure = failureOf(*error, name);
            return stored;
        }
        ProfileRecord copy = stored.at(*source);
        copy.name = name;
        copy.active = false;
        copy.id = RecordIdentity::fresh();
        stored.append(copy);
        return stored;
    });
    return failure;
}

Outcome ProfileActions::importFile(DeviceSession& session, const QByteArray& file) {
    Outcome failure;
    const QString deviceName = session.profile()->productName();
    session.profile()->setProfiles([&](QList<ProfileRecord> stored) {
        const ImportOutcome outcome = importProfile(file, deviceName, stored);
        if (const auto* profile = std::get_if<ProfileRecord>(&outcome))
            stored.append(*profile);
        else if (const auto* refusal = std::get_if<ImportRefusal>(&outcome))
            failure = failureOf(*refusal);
        else
            failure = Failure{
                Failure::Kind::Invalid, {}, {}, QStringLiteral("the file is empty; nothing imported")};
        return stored;
    });
    return failure;
}

Outcome ProfileActions::rename(DeviceSession& session, const RecordRef& profile, const QString& name) {
    Outcome failure;
    session.profile()->setProfiles([&](QList<ProfileRecord> stored) {
        const int position = int(RecordIdentity::find(stored, profile).value_or(-1));
        if (const auto edit = renameRefusal(position, stored))
            failure = failureOf(*edit);
        else if (const auto error = renameNameError(name, position, stored))
            failure = failureOf(*error, name);
        else
            stored[position].name = name;
        return stored;
    });
    return failure;
}

QCoro::Task<Outcome> ProfileActions::activate(DeviceSession& session, RecordRef profile) {
    const std::optional<ProfileRecord> record = session.profile()->find(profile);
    if (!record)
        co_return failureOf(EditRefusal::NoSuchProfile);
    if (record->active)
        co_return std::nullopt;
    Outcome failure = co_await session.profileLoader().load(profile);
    co_return failure;
}

Outcome ProfileActions::exportTo(DeviceSession& session, const RecordRef& profile, const QString& path) {
    ProfileStore& store = *session.profile();
    store.catchUp();
    const std::optional<ProfileRecord> record = store.find(profile);
    if (!record)
        return failureOf(EditRefusal::NoSuchProfile);
    if (std::optional<QString> error =
            UserFile::write(path, ProfileExportFile::content(store.productName(), *record)))
        return Failure{Failure::Kind::Storage, QStringLiteral("fileNotWritten"), {}, *error};
    return std::nullopt;
}

Outcome ProfileActions::remove(DeviceSession& session, const RecordRef& profile) {
    Outcome failure;
    session.profile()->setProfiles([&](QList<ProfileRecord> stored) {
        const int position = int(RecordIdentity::find(stored, profile).value_or(-1));
        if (const std::optional<EditRefusal> refusal = deletionRefusal(position, stored))
            failure = failureOf(*refusal);
        else
            stored.removeAt(position);
        return stored;
    });
    return failure;
}
