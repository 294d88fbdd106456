#pragma once

#include "sim/simulatedhidaccess.h"

#include <chrono>

// The simulated bus as the program wires it: every listing the registry makes is counted where the
// platform is asked, so a test sees how many listings a screen made.
class CountingAccess : public SimulatedHidAccess {
public:
    using SimulatedHidAccess::SimulatedHidAccess;

    QCoro::Task<std::optional<DeviceList>> getDevices() override;

    int listings = 0;
    // How long a listing takes, as a real bus's does, so that what a screen shows meanwhile counts.
    std::chrono::milliseconds listingPause{0};
};
