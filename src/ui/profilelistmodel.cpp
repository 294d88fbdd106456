#include "ui/profilelistmodel.h"

void ProfileListModel::setProfiles(const QList<ProfileRecord>& profiles) {
    if (profiles.size() != m_profiles.size()) {
        beginResetModel();
        m_profiles = profiles;
        endResetModel();
        return;
    }
    if (profiles == m_profiles)
        return;
    m_profiles = profiles;
    if (!m_profiles.isEmpty())
        emit dataChanged(index(0), index(int(m_profiles.size()) - 1));
}

void ProfileListModel::setLoading(bool loading) {
    if (m_loading == loading)
        return;
    m_loading = loading;
    if (!m_profiles.isEmpty())
        emit dataChanged(index(0), index(int(m_profiles.size()) - 1), {LoadingRole});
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
    case NameRole:
        return profile.name;
    case ActiveRole:
        return profile.active;
    case OnboardRole:
        return index.row() == 0;
    case LoadingRole:
        return m_loading;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProfileListModel::roleNames() const {
    return {{PositionRole, "position"},
            {NameRole, "name"},
            {ActiveRole, "active"},
            {OnboardRole, "onboard"},
            {LoadingRole, "loading"}};
}
