#pragma once

#include "hid/hidtypes.h"

#include <QByteArray>
#include <QString>

// One hidraw node as the system enumerates it: where it is, what it says of itself, and its report
// descriptor (the raw bytes; the device parses them).
struct HidrawNode {
    QString syspath; // identifies the node while it exists
    QString devnode; // "/dev/hidrawN"
    HidDeviceInfo info;
    QByteArray reportDescriptor;
};
