#pragma once

#include "session/profilerecord.h"
#include "ui/controls/stablelistmodel.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

// The profiles the panel lists, one row each: the profile's identity, by which the panel's actions name it,
// the name as stored (a catalogue key for the onboard profile), whether it is the active one, whether it is
// the onboard profile at the top, which is neither renamed nor deleted, the programs it is linked to,
// whether links switch anything here (the desktop tells which window is in front), and whether an
// activation is running.
class ProfileListModel : public StableListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the profile panel's view model owns its list")

public:
    enum Role {
        PositionRole = Qt::UserRole + 1,
        IdRole,
        NameRole,
        ActiveRole,
        OnboardRole,
        LinksRole,
        FollowingRole,
        LoadingRole
    };

    using StableListModel::StableListModel;

    void setProfiles(const QList<ProfileRecord>& profiles);
    // An activation runs: every row shows it.
    void setLoading(bool loading);
    void setFollowing(bool following);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<ProfileRecord> m_profiles;
    bool m_loading = false;
    bool m_following = false;
};
