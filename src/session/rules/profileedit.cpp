#include "session/rules/profileedit.h"

std::optional<EditRefusal> renameRefusal(int position, const QList<ProfileRecord>& profiles) {
    if (position < 0 || position >= profiles.size())
        return EditRefusal::NoSuchProfile;
    if (position == 0)
        return EditRefusal::OnboardProfile;
    return std::nullopt;
}

std::optional<EditRefusal> deletionRefusal(int position, const QList<ProfileRecord>& profiles) {
    if (const std::optional<EditRefusal> refusal = renameRefusal(position, profiles))
        return refusal;
    if (profiles.at(position).active)
        return EditRefusal::ProfileInUse;
    return std::nullopt;
}
