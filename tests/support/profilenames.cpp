/*
 * Copies out the profiles' names, keeping their order and duplicates.
 */
#include "profilenames.h"

QStringList profileNames(const QList<ProfileRecord>& profiles) {
    QStringList names;
    for (const ProfileRecord& profile : profiles)
        names << profile.name;
    return names;
}
