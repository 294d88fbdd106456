#pragma once

#include "protocol/connectionkind.h"

#include <QString>

#include <optional>

// What "info" tells about the connected mouse.
struct DeviceFacts {
    QString productName;
    int vendorId = -1;
    int productId = -1;
    ConnectionKind connection = ConnectionKind::NotRead;
    QString version;
    std::optional<int> battery; // nothing when the mouse did not report it
    bool charging = false;
};
