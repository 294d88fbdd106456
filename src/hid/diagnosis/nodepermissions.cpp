#include "hid/diagnosis/nodepermissions.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr int ReadWrite = PosixAcl::Read | PosixAcl::Write;

bool grantsReadWrite(int permissions) {
    return (permissions & ReadWrite) == ReadWrite;
}

bool inGroup(const UserIds& user, unsigned group) {
    return user.gid == group || user.groups.contains(group);
}

// The order of POSIX.1e: the owner's entry, a named user's, then any of the user's groups (the owning one or
// a named one) that grants all, else other. The mask limits every entry between the owner's and other's.
bool aclAllows(const PosixAcl& acl, unsigned owner, unsigned group, const UserIds& user) {
    const auto& entries = acl.entries;
    const auto mask = std::find_if(entries.begin(), entries.end(),
                                   [](const PosixAcl::Entry& e) { return e.tag == PosixAcl::Tag::Mask; });
    const int limit = mask == entries.end() ? 7 : mask->permissions;
    const auto permissionsOf = [&entries](PosixAcl::Tag tag) {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [tag](const PosixAcl::Entry& e) { return e.tag == tag; });
        return found == entries.end() ? 0 : found->permissions;
    };
    if (user.uid == owner)
        return grantsReadWrite(permissionsOf(PosixAcl::Tag::UserObj));
    for (const PosixAcl::Entry& entry : entries) {
        if (entry.tag == PosixAcl::Tag::User && entry.id == user.uid)
            return grantsReadWrite(entry.permissions & limit);
    }
    bool groupMatched = false;
    for (const PosixAcl::Entry& entry : entries) {
        const bool owning = entry.tag == PosixAcl::Tag::GroupObj && inGroup(user, group);
        const bool named = entry.tag == PosixAcl::Tag::Group && inGroup(user, entry.id);
        if (!owning && !named)
            continue;
        if (grantsReadWrite(entry.permissions & limit))
            return true;
        groupMatched = true;
    }
    return !groupMatched && grantsReadWrite(permissionsOf(PosixAcl::Tag::Other));
}

} // namespace

bool NodePermissions::allowReadWrite(const UserIds& user) const {
    if (user.uid == 0)
        return true;
    if (acl && !acl->entries.isEmpty())
        return aclAllows(*acl, owner, group, user);
    if (user.uid == owner)
        return grantsReadWrite(int(mode >> 6));
    if (inGroup(user, group))
        return grantsReadWrite(int(mode >> 3));
    return grantsReadWrite(int(mode));
}

QString NodePermissions::describe() const {
    QStringList parts{QStringLiteral("%1").arg(mode & 0777, 4, 8, QLatin1Char('0')),
                      QStringLiteral("%1:%2").arg(owner).arg(group)};
    if (acl) {
        for (const PosixAcl::Entry& entry : acl->entries) {
            const bool beyondMode = entry.tag == PosixAcl::Tag::User || entry.tag == PosixAcl::Tag::Group ||
                                    entry.tag == PosixAcl::Tag::Mask;
            if (beyondMode)
                parts << PosixAcl::describe(entry);
        }
    }
    return parts.join(QLatin1Char(' '));
}
