#pragma once

#include "hid/diagnosis/posixacl.h"

#include <QList>
#include <QString>

#include <optional>

// Who a process runs as, for judging a file's permissions. Tests give any; the system's are the process's.
struct UserIds {
    unsigned uid = 0;
    unsigned gid = 0;
    QList<unsigned> groups; // the supplementary groups
};

// A device node's owner, group, mode bits and access list: enough to tell who may open it, judged as the
// kernel judges it rather than by trying, so that the same facts give the same answer for any user.
struct NodePermissions {
    unsigned mode = 0; // the permission bits, 0777 at most
    unsigned owner = 0;
    unsigned group = 0;
    std::optional<PosixAcl> acl; // nullopt when the node has none beyond its mode

    // Whether this user may open the node for reading and writing. Root may open any.
    bool allowReadWrite(const UserIds& user) const;
    // "0660 root:0 user:1000:rw-", the facts a reader checks the verdict by.
    QString describe() const;
};
