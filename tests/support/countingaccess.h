#pragma once

#include "sim/simulatedhidaccess.h"

// The simulated bus as the program wires it: every listing the registry makes is counted where the
// platform is asked, so a test sees how many listings a screen made.
class CountingAccess : public SimulatedHidAccess {
public:
    using SimulatedHidAccess::SimulatedHidAccess;

    QCoro::Task<std::optional<DeviceList>> getDevices() override;

    int listings = 0;
};
