#pragma once

#include <optional>

// What the running process holds of the machine, read from /proc on Linux; nothing elsewhere, where a
// benchmark or the soak run leaves out what it cannot read.
class ProcessFootprint {
public:
    // The resident set size in KiB.
    static std::optional<long> residentKib();
    // The number of open file descriptors.
    static std::optional<int> openDescriptors();
};
