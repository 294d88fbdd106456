#include "session/device/edittarget.h"

#include "session/profilestore.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcEditTarget, "krv.session.target")

bool EditTarget::mouseHolds(const RecordRef& profile) const {
    m_profiles.catchUp();
    const std::optional<int> position = m_profiles.positionOf(profile);
    return position && m_profiles.profiles().at(*position).active;
}

EditLanding EditTarget::storeOnly(const RecordRef& profile,
                                  const std::function<void(ProfileRecord&)>& edit) const {
    if (m_profiles.editProfile(profile, edit)) {
        qCInfo(lcEditTarget).noquote()
            << "the mouse holds another profile; the edit went into" << profile.name << "alone";
        return EditLanding::ProfileOnly;
    }
    qCWarning(lcEditTarget).noquote()
        << "the profile" << profile.name << "has gone; the edit is kept nowhere";
    return EditLanding::ProfileGone;
}
