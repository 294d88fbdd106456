#pragma once

#include "hid/diagnosis/diagnosisfacts.h"
#include "hid/hiddeviceentry.h"

#include <QList>

#include <functional>

// What diagnose judges: the facts of the machine and of each node of the vendors the program knows.
struct MachineFacts {
    SystemFacts system;
    QList<NodeFacts> nodes;
};

// Reads them; present: the devices the HID access lists, which a bus with no system under it (the
// virtual one) describes itself by.
using MachineFactsSource = std::function<MachineFacts(const QList<HidDeviceEntry>& present)>;

namespace MachineFactsSources {

// This computer's, read where the kernel, udev and logind keep them.
MachineFactsSource system();
// A virtual bus has no system under it: each of its devices is a node anyone may open.
MachineFacts ofVirtualBus(const QList<HidDeviceEntry>& present);

} // namespace MachineFactsSources
