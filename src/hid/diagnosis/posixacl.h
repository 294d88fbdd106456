#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A file's POSIX access list as the kernel keeps it in the "system.posix_acl_access" attribute. Read from
// those bytes directly, since libacl is not everywhere the program runs.
struct PosixAcl {
    enum class Tag { UserObj, User, GroupObj, Group, Mask, Other };
    static constexpr int Read = 4;
    static constexpr int Write = 2;

    struct Entry {
        Tag tag = Tag::Other;
        int permissions = 0; // Read | Write | execute (1)
        unsigned id = 0;     // the user or group of a named entry
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    QList<Entry> entries;

    // nullopt for bytes that are not a list of this version (a wrong version, a cut entry, an unknown tag).
    static std::optional<PosixAcl> parse(const QByteArray& bytes);

    // "user:1000:rw-", as getfacl writes an entry.
    static QString describe(const Entry& entry);
};
