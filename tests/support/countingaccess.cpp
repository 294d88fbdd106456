/*
 * Counts a listing as soon as it is asked for, then waits out any pause before passing on the
 * simulated bus's answer.
 */
#include "countingaccess.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

QCoro::Task<std::optional<HidAccess::DeviceList>> CountingAccess::getDevices() {
    ++listings;
    if (listingPause.count() > 0) {
        const std::chrono::milliseconds pause = listingPause;
        co_await QCoro::sleepFor(pause);
    }
    std::optional<DeviceList> devices = co_await SimulatedHidAccess::getDevices();
    co_return devices;
}
