#pragma once

#include <QString>

#include <optional>

// What "info" tells about the connected mouse.
struct DeviceFacts {
    QString productName;
    int vendorId = -1;
    int productId = -1;
    QString connectMode; // as the session holds it
    QString version;
    std::optional<int> battery; // nothing when the mouse did not report it
    bool charging = false;
};
