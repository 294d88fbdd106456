#pragma once

#include "hid/diagnosis/nodepermissions.h"
#include "hid/hidtypes.h"

#include <QString>

#include <optional>

// What a diagnosis judges, gathered from the system (or a test) beforehand, so that judging is pure.

// The login session the program runs in, as logind tells it.
struct LoginSession {
    QString id;          // empty when the program runs outside a session
    bool known = false;  // logind knows the session
    bool active = false; // it is the one in front at its seat
    bool remote = false; // reached over the network (SSH)
};

// A program holding a device's lock.
struct LockHolder {
    qint64 pid = 0;
    QString program; // its process name; empty when it cannot be read
};

// One hidraw node of a vendor the program knows.
struct NodeFacts {
    QString syspath;
    QString devnode;
    HidDeviceInfo info;                         // collections from its report descriptor
    std::optional<NodePermissions> permissions; // nullopt when the device node is missing
    bool uaccessTagged = false;                 // udev applied a rule giving the seat's user access
    std::optional<bool> granted;                // in the configurator; nullopt when not asked
    std::optional<LockHolder> lockHolder;       // another program holding the device's lock
};

// What holds for every node.
struct SystemFacts {
    UserIds user;
    LoginSession session;
    QString installedRule; // the path udev reads the project's rule from; empty when it is not installed
};
