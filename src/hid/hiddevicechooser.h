#pragma once

#include "hid/diagnosis/accessproblem.h"

#include <QCoro/QCoroFwd>
#include <QList>

#include <optional>

class HidDevice;

// Lets the user pick which devices to grant. The screens implement it as a dialog; tests answer it.
class HidDeviceChooser {
public:
    struct Candidate {
        HidDevice* device = nullptr;
        // False when the operating system does not let this user open the device; the dialog shows why.
        bool accessible = true;
        // What to do about a device that is not, where the platform can tell.
        std::optional<AccessProblem> problem = std::nullopt;
    };

    virtual ~HidDeviceChooser() = default;

    // The chosen devices; an empty list when the user cancelled.
    virtual QCoro::Task<QList<HidDevice*>> choose(QList<Candidate> candidates) = 0;
};
