#include "session/profilestore.h"

#include "session/macrostore.h"
#include "session/onboardprofile.h"
#include "session/settingsstore.h"

#include <algorithm>

namespace {

const QString KeyPrefix = QStringLiteral("nv_mouse_profiles_");
const QString InterruptedLoadPrefix = QStringLiteral("profile_load_interrupted_");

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
    return KeyPrefix + productName;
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
    return InterruptedLoadPrefix + m_list.productName();
}

QList<ProfileRecord> ProfileStore::defaultProfiles() {
    return {OnboardProfile::record()};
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

bool ProfileStore::createProfile(const QString& name, int sourcePosition) {
    return apply([&](QList<ProfileRecord> profiles) -> std::optional<QList<ProfileRecord>> {
        if (!validPosition(profiles, sourcePosition))
            return std::nullopt;
        ProfileRecord copy = profiles.at(sourcePosition);
        copy.name = name;
        copy.active = false;
        profiles.append(copy);
        return profiles;
    });
}

bool ProfileStore::renameProfile(int position, const QString& name) {
    return apply([&](QList<ProfileRecord> profiles) -> std::optional<QList<ProfileRecord>> {
        if (!validPosition(profiles, position))
            return std::nullopt;
        profiles[position].name = name;
        return profiles;
    });
}

bool ProfileStore::delProfile(int position) {
    return apply([position](QList<ProfileRecord> profiles) -> std::optional<QList<ProfileRecord>> {
        if (!validPosition(profiles, position) || profiles.size() == 1)
            return std::nullopt;
        if (profiles.at(position).active)
            profiles[position == 0 ? 1 : position - 1].active = true;
        profiles.removeAt(position);
        return profiles;
    });
}

bool ProfileStore::changeProfile(int position, const ProfileRecord& record) {
    return apply([&](QList<ProfileRecord> profiles) -> std::optional<QList<ProfileRecord>> {
        if (!validPosition(profiles, position))
            return std::nullopt;
        profiles[position] = record;
        for (qsizetype i = 0; i < profiles.size(); ++i)
            profiles[i].active = i == position;
        return profiles;
    });
}

bool ProfileStore::activeProfile(int position) {
    return apply([position](QList<ProfileRecord> profiles) -> std::optional<QList<ProfileRecord>> {
        if (!validPosition(profiles, position))
            return std::nullopt;
        for (qsizetype i = 0; i < profiles.size(); ++i)
            profiles[i].active = i == position;
        return profiles;
    });
}

std::optional<ProfileRecord> ProfileStore::currentProfile() {
    if (profiles().isEmpty())
        return std::nullopt;
    if (std::none_of(profiles().begin(), profiles().end(), [](const ProfileRecord& p) { return p.active; }))
        activeProfile(0);
    return profiles().at(activeIndex());
}

bool ProfileStore::updateMouseKeys(int position, const QList<MouseKey>& keys) {
    return apply([&](QList<ProfileRecord> profiles) -> std::optional<QList<ProfileRecord>> {
        if (!validPosition(profiles, position))
            return std::nullopt;
        profiles[position].mouseKeys = keys;
        return profiles;
    });
}

bool ProfileStore::updateMouseConfig(int position, const MouseConfig& config) {
    return apply([&](QList<ProfileRecord> profiles) -> std::optional<QList<ProfileRecord>> {
        if (!validPosition(profiles, position))
            return std::nullopt;
        profiles[position].defaultConfig = config;
        return profiles;
    });
}

void ProfileStore::followMacroDeletion(int deletedIndex, const QList<MouseKey>& factoryKeys) {
    apply([&](QList<ProfileRecord> profiles) -> std::optional<QList<ProfileRecord>> {
        for (ProfileRecord& profile : profiles)
            profile.mouseKeys = MacroStore::keysAfterDeletion(profile.mouseKeys, deletedIndex, factoryKeys);
        return profiles;
    });
}
