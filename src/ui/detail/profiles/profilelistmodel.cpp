#include "ui/detail/profiles/profilelistmodel.h"

void ProfileListModel::setProfiles(const QList<ProfileRecord>& profiles) {
    replaceRows(int(m_profiles.size()), int(profiles.size()), profiles == m_profiles,
                [&] { m_profiles = profiles; });
}

void ProfileListModel::setLoading(bool loading) {
    if (m_loading == loading)
        return;
    m_loading = loading;
    changeAllRows({LoadingRole});
}

void ProfileListModel::setFollowing(bool following) {
    if (m_following == following)
        return;
    m_following = following;
    changeAllRows({FollowingRole});
}

int ProfileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_profiles.size());
}

QVariant ProfileListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ProfileRecord& profile = m_profiles.at(index.row());
    switch (role) {
    case PositionRole:
        return index.row();
    case IdRole:
        return profile.id;
    case NameRole:
        return profile.name;
    case ActiveRole:
        return profile.active;
    case OnboardRole:
        return index.row() == 0;
    case LinksRole:
        return profile.links;
    case FollowingRole:
        return m_following;
    case LoadingRole:
        return m_loading;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProfileListModel::roleNames() const {
    return {{PositionRole, "position"},   {IdRole, "profileId"},    {NameRole, "name"},
            {ActiveRole, "active"},       {OnboardRole, "onboard"}, {LinksRole, "links"},
            {FollowingRole, "following"}, {LoadingRole, "loading"}};
}
