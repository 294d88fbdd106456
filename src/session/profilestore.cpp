#include "session/profilestore.h"

#include "session/macrostore.h"
#include "session/onboardprofile.h"
#include "session/recordidentity.h"
#include "session/rules/editrefusal.h"
#include "session/rules/programlinks.h"
#include "session/settingslayout.h"
#include "session/settingsstore.h"

#include <algorithm>

namespace {

using StoredProfiles = StoredRecordList<ProfileRecord>;

bool hasProfileShape(const QJsonValue& value) {
    return value.isObject() && ProfileRecord::hasRecordShape(value.toObject());
}

// No text, JSON null and an empty list all hold no profile (the built-in one is always there), and the
// store never writes them. The six-profile limit holds for growing lists: a longer list written by another
// program may still shrink.
SharedRecordList<ProfileRecord>::Policy profilePolicy() {
    return {{QStringLiteral("profile record"), hasProfileShape, true},
            ProfileStore::defaultProfiles(),
            [](const QList<ProfileRecord>& before, const QList<ProfileRecord>& after) {
                return !after.isEmpty() &&
                       (after.size() <= ProfileStore::MaxProfiles || after.size() <= before.size());
            },
            QStringLiteral("profiles"),
            QStringLiteral("the default profile is used.")};
}

bool validPosition(const QList<ProfileRecord>& profiles, int position) {
    return position >= 0 && position < profiles.size();
}

void activateOnly(QList<ProfileRecord>& profiles, qsizetype position) {
    for (qsizetype i = 0; i < profiles.size(); ++i)
        profiles[i].active = i == position;
}

} // namespace

ProfileStore::ProfileStore(SettingsStore& settings, QObject* parent)
    : QObject(parent), m_settings(settings),
      m_list(settings, profilePolicy(), [this] { emit profilesChanged(); }) {
    connect(&settings, &SettingsStore::changedExternally, this,
            [this](const QStringList& keys) { m_list.reloadIfChanged(keys); });
    connect(&settings, &SettingsStore::changedHere, this,
            [this](const QString& key) { m_list.reloadIfChanged({key}); });
}

QString ProfileStore::storageKey(const QString& productName) {
    return SettingsLayout::ProfileListPrefix + productName;
}

bool ProfileStore::loadInterrupted() const {
    return m_bound && m_settings.get(interruptedLoadKey()).has_value();
}

void ProfileStore::setLoadInterrupted(bool interrupted) {
    if (!m_bound || interrupted == loadInterrupted())
        return;
    if (interrupted)
        m_settings.set(interruptedLoadKey(), QStringLiteral("1"));
    else
        m_settings.remove(interruptedLoadKey());
}

QString ProfileStore::interruptedLoadKey() const {
    return SettingsLayout::LoadUnderWayPrefix + m_list.productName();
}

QList<ProfileRecord> ProfileStore::defaultProfiles() {
    QList<ProfileRecord> defaults{OnboardProfile::record()};
    RecordIdentity::identify(defaults);
    return defaults;
}

QJsonArray ProfileStore::profilesJson() const {
    return StoredProfiles::json(profiles());
}

int ProfileStore::activeIndex() const {
    const QList<ProfileRecord>& list = profiles();
    const auto active =
        std::find_if(list.begin(), list.end(), [](const ProfileRecord& profile) { return profile.active; });
    return active == list.end() ? 0 : int(active - list.begin());
}

void ProfileStore::initProfiles(const QString& productName) {
    const bool renamed = !m_bound || productName != m_list.productName();
    m_bound = true;
    m_list.bind(storageKey(productName), productName);
    if (renamed)
        emit productNameChanged();
}

bool ProfileStore::setProfiles(const QList<ProfileRecord>& profiles) {
    return apply([&profiles](const QList<ProfileRecord>&) { return std::optional(profiles); });
}

bool ProfileStore::setProfiles(const Change& change) {
    return apply([&change](QList<ProfileRecord> stored) { return std::optional(change(std::move(stored))); });
}

RecordRef ProfileStore::refAt(int position) const {
    return validPosition(profiles(), position) ? RecordIdentity::refOf(profiles().at(position)) : RecordRef{};
}

std::optional<int> ProfileStore::positionOf(const RecordRef& profile) const {
    const std::optional<qsizetype> found = RecordIdentity::find(profiles(), profile);
    return found ? std::optional<int>(int(*found)) : std::nullopt;
}

std::optional<ProfileRecord> ProfileStore::find(const RecordRef& profile) const {
    const std::optional<int> position = positionOf(profile);
    return position ? std::optional(profiles().at(*position)) : std::nullopt;
}

RecordRef ProfileStore::activeRef() const {
    return refAt(activeIndex());
}

bool ProfileStore::createProfile(const QString& name, int sourcePosition) {
    return apply([&](QList<ProfileRecord> profiles) -> std::optional<QList<ProfileRecord>> {
        if (!validPosition(profiles, sourcePosition))
            return std::nullopt;
        ProfileRecord copy = profiles.at(sourcePosition);
        copy.name = name;
        copy.active = false;
        copy.id = RecordIdentity::fresh();
        profiles.append(copy);
        return profiles;
    });
}

bool ProfileStore::renameProfile(const RecordRef& profile, const QString& name) {
    return editProfile(profile, [&name](ProfileRecord& record) { record.name = name; });
}

Outcome ProfileStore::linkProgram(const RecordRef& profile, const QString& program) {
    const std::variant<QString, Failure> name = ProgramLinks::normalized(program);
    if (const auto* invalid = std::get_if<Failure>(&name))
        return *invalid;
    const QString& linked = std::get<QString>(name);
    return changeLinks(profile, [&linked](QStringList links) {
        if (!ProgramLinks::holds(links, linked))
            links.append(linked);
        return links;
    });
}

Outcome ProfileStore::relink(const RecordRef& profile, const QStringList& linked,
                             const QStringList& unlinked) {
    QStringList added;
    for (const QString& program : linked) {
        const std::variant<QString, Failure> name = ProgramLinks::normalized(program);
        if (const auto* invalid = std::get_if<Failure>(&name))
            return *invalid;
        added.append(std::get<QString>(name));
    }
    return changeLinks(profile, [&added, &unlinked](QStringList links) {
        links.removeIf([&unlinked](const QString& link) { return ProgramLinks::holds(unlinked, link); });
        for (const QString& program : added)
            if (!ProgramLinks::holds(links, program))
                links.append(program);
        return links;
    });
}

Outcome ProfileStore::changeLinks(const RecordRef& profile,
                                  const std::function<QStringList(QStringList)>& change) {
    // The change may run again on the list as stored later (an unreadable text set aside first).
    Outcome failure;
    apply([&](QList<ProfileRecord> profiles) -> std::optional<QList<ProfileRecord>> {
        failure = failureOf(EditRefusal::NoSuchProfile);
        const std::optional<qsizetype> position = RecordIdentity::find(profiles, profile);
        if (!position)
            return std::nullopt;
        const QStringList before = profiles.at(*position).links;
        const QStringList after = change(before);
        for (const QString& link : after) {
            if (ProgramLinks::holds(before, link))
                continue;
            if (const std::optional<ProfileRecord> holder = ProgramLinks::holder(profiles, profile, link)) {
                failure = ProgramLinks::taken(link, holder->name);
                return std::nullopt;
            }
        }
        failure.reset();
        if (after == before)
            return std::nullopt;
        profiles[*position].links = after;
        return profiles;
    });
    return failure;
}

bool ProfileStore::unlinkProgram(const RecordRef& profile, const std::optional<QString>& program) {
    bool unlinked = false;
    const Outcome failure = changeLinks(profile, [&unlinked, &program](QStringList links) {
        const qsizetype before = links.size();
        if (program)
            links.removeIf(
                [&program](const QString& link) { return ProgramLinks::same(link, program->trimmed()); });
        else
            links.clear();
        unlinked = links.size() != before;
        return links;
    });
    return !failure && unlinked;
}

bool ProfileStore::delProfile(const RecordRef& profile) {
    return apply([&profile](QList<ProfileRecord> profiles) -> std::optional<QList<ProfileRecord>> {
        const std::optional<qsizetype> position = RecordIdentity::find(profiles, profile);
        if (!position || profiles.size() == 1)
            return std::nullopt;
        if (profiles.at(*position).active)
            profiles[*position == 0 ? 1 : *position - 1].active = true;
        profiles.removeAt(*position);
        return profiles;
    });
}

bool ProfileStore::changeProfile(const RecordRef& profile, const ProfileRecord& record) {
    return apply([&](QList<ProfileRecord> profiles) -> std::optional<QList<ProfileRecord>> {
        const std::optional<qsizetype> position = RecordIdentity::find(profiles, profile);
        if (!position)
            return std::nullopt;
        const QString id = profiles.at(*position).id;
        profiles[*position] = record;
        profiles[*position].id = id;
        activateOnly(profiles, *position);
        return profiles;
    });
}

bool ProfileStore::activeProfile(const RecordRef& profile) {
    return apply([&profile](QList<ProfileRecord> profiles) -> std::optional<QList<ProfileRecord>> {
        const std::optional<qsizetype> position = RecordIdentity::find(profiles, profile);
        if (!position)
            return std::nullopt;
        activateOnly(profiles, *position);
        return profiles;
    });
}

std::optional<ProfileRecord> ProfileStore::currentProfile() {
    if (profiles().isEmpty())
        return std::nullopt;
    if (std::none_of(profiles().begin(), profiles().end(), [](const ProfileRecord& p) { return p.active; }))
        activeProfile(refAt(0));
    return profiles().at(activeIndex());
}

bool ProfileStore::editProfile(const RecordRef& profile, const std::function<void(ProfileRecord&)>& edit) {
    return apply([&](QList<ProfileRecord> profiles) -> std::optional<QList<ProfileRecord>> {
        const std::optional<qsizetype> position = RecordIdentity::find(profiles, profile);
        if (!position)
            return std::nullopt;
        edit(profiles[*position]);
        return profiles;
    });
}

bool ProfileStore::updateMouseKeys(const RecordRef& profile, const QList<MouseKey>& keys) {
    return editProfile(profile, [&keys](ProfileRecord& record) { record.mouseKeys = keys; });
}

bool ProfileStore::updateMouseConfig(const RecordRef& profile, const MouseConfig& config) {
    return editProfile(profile, [&config](ProfileRecord& record) { record.defaultConfig = config; });
}

void ProfileStore::followMacroDeletion(int deletedIndex, const QList<MouseKey>& factoryKeys) {
    apply([&](QList<ProfileRecord> profiles) -> std::optional<QList<ProfileRecord>> {
        for (ProfileRecord& profile : profiles)
            profile.mouseKeys = MacroStore::keysAfterDeletion(profile.mouseKeys, deletedIndex, factoryKeys);
        return profiles;
    });
}
