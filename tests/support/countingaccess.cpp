#include "countingaccess.h"

#include <QCoro/QCoroTask>

QCoro::Task<std::optional<HidAccess::DeviceList>> CountingAccess::getDevices() {
    ++listings;
    return SimulatedHidAccess::getDevices();
}
