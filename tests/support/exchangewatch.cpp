#include "exchangewatch.h"

#include "hid/commandline.h"
#include "hid/hidchannel.h"
#include "hid/hidregistry.h"
#include "sim/simulatedhidaccess.h"

#include <QCoreApplication>
#include <QTest>

namespace {

constexpr int SettleBoundMs = 10000;

} // namespace

ExchangeWatch::ExchangeWatch(HidRegistry& registry, const SimulatedHidAccess& bus)
    : m_registry(registry), m_bus(bus) {}

bool ExchangeWatch::settled() const {
    for (const SimulatedHidDevice* device : m_bus.pluggedDevices()) {
        // A device never listed has no address, and so no queue.
        if (device->address().isEmpty())
            continue;
        const std::shared_ptr<CommandLine> line = m_registry.commandLine(device->address());
        if (line->isFlushing || !line->entries.empty())
            return false;
        // A channel opens its device as it is made; the rig's devices always open.
        if (line->channel && !device->isOpened())
            return false;
    }
    return true;
}

bool ExchangeWatch::waitUntilSettled() const {
    if (!QTest::qWaitFor([this] { return settled(); }, SettleBoundMs))
        return false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}
