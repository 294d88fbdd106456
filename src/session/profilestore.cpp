#include "session/profilestore.h"

#include "session/macrostore.h"
#include "session/onboardprofile.h"
#include "session/settingsstore.h"
#include "session/storedrecordlist.h"

#include <QJsonDocument>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcProfiles, "krv.session.profiles")

namespace {

const QString KeyPrefix = QStringLiteral("nv_mouse_profiles_");

using StoredProfiles = StoredRecordList<ProfileRecord>;

bool hasProfileShape(const QJsonValue& value) {
    return value.isObject() && ProfileRecord::hasRecordShape(value.toObject());
}

// No text, JSON null and an empty list all hold no profile (the built-in one is always there), and the
// store never writes them.
const StoredProfiles::Reading ProfileReading{QStringLiteral("profile record"), hasProfileShape, true};

StoredProfiles readStored(const std::optional<QString>& text) {
    return StoredProfiles::read(text, ProfileReading);
}

bool validPosition(const QList<ProfileRecord>& profiles, int position) {
    return position >= 0 && position < profiles.size();
}

} // namespace

ProfileStore::ProfileStore(SettingsStore& settings, QObject* parent) : QObject(parent), m_settings(settings) {
    connect(&m_settings, &SettingsStore::changedExternally, this, &ProfileStore::reloadChanged);
}

QString ProfileStore::storageKey(const QString& productName) {
    return KeyPrefix + productName;
}

QList<ProfileRecord> ProfileStore::defaultProfiles() {
    return {OnboardProfile::record()};
}

QJsonArray ProfileStore::profilesJson() const {
    return StoredProfiles::json(m_profiles);
}

int ProfileStore::activeIndex() const {
    const auto active = std::find_if(m_profiles.begin(), m_profiles.end(),
                                     [](const ProfileRecord& profile) { return profile.active; });
    return active == m_profiles.end() ? 0 : int(active - m_profiles.begin());
}

void ProfileStore::initProfiles(const QString& productName) {
    const bool renamed = m_key.isEmpty() || productName != m_productName;
    m_productName = productName;
    m_key = storageKey(productName);
    m_keptAside.reset();
    load();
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
    if (m_profiles.isEmpty())
        return std::nullopt;
    if (std::none_of(m_profiles.begin(), m_profiles.end(), [](const ProfileRecord& p) { return p.active; }))
        activeProfile(0);
    return m_profiles.at(activeIndex());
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

bool ProfileStore::apply(const Edit& edit) {
    const auto allowed = [&edit](const QList<ProfileRecord>& stored) -> std::optional<QList<ProfileRecord>> {
        std::optional<QList<ProfileRecord>> next = edit(stored);
        if (next && (next->isEmpty() || (next->size() > MaxProfiles && next->size() > stored.size())))
            return std::nullopt;
        return next;
    };
    if (m_key.isEmpty()) {
        const auto next = allowed(m_profiles);
        if (next)
            adopt(*next);
        return next.has_value();
    }

    const auto changed = StoredProfiles::change(
        m_settings, m_key, ProfileReading, defaultProfiles(), m_keptAside, allowed,
        [this](const QString& text, const QString& problem) { setAside(text, problem); });
    adopt(changed.stored);
    return changed.applied;
}

void ProfileStore::load() {
    const std::optional<QString> text = m_settings.get(m_key);
    const StoredProfiles stored = readStored(text);
    if (stored.kind == StoredProfiles::Unreadable && text != m_keptAside)
        setAside(*text, stored.problem);
    adopt(stored.recordsOr(defaultProfiles()));
}

void ProfileStore::setAside(const QString& text, const QString& problem) {
    m_keptAside = text;
    qCWarning(lcProfiles).noquote()
        << QStringLiteral("The stored profiles of %1 cannot be read (%2). They are kept under \"%3\"; the "
                          "default profile is used.")
               .arg(m_productName, problem, m_settings.keepAside(m_key, text));
}

void ProfileStore::reloadChanged(const QStringList& keys) {
    if (!m_key.isEmpty() && keys.contains(m_key))
        load();
}

void ProfileStore::adopt(const QList<ProfileRecord>& profiles) {
    if (profiles == m_profiles)
        return;
    m_profiles = profiles;
    emit profilesChanged();
}
