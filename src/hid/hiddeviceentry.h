#pragma once

#include "hid/hiddevice.h"

#include <QPointer>
#include <QString>

// The registry's record of one granted interface of the mouse.
struct HidDeviceEntry {
    QPointer<HidDevice> device; // null once the device has gone
    int interface = 1;
    int vendorId = -1;
    int productId = -1;
    QString address;
    QString productName;
};
