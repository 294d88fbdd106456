#include "sim/simulatedhidaccess.h"

#include "hid/hiddevicechooser.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <algorithm>
#include <memory>

SimulatedHidAccess::SimulatedHidAccess(const MonotonicClock& clock, Grants grants, QObject* parent)
    : HidAccess(parent), m_clock(clock), m_grants(grants) {}

SimulatedHidDevice* SimulatedHidAccess::plug(VirtualMouse::Connection connection) {
    return plug(VirtualMouse(connection));
}

SimulatedHidDevice* SimulatedHidAccess::plug(VirtualMouse mouse) {
    return attach(new SimulatedHidDevice(std::move(mouse), m_clock, this));
}

RecordedHidDevice* SimulatedHidAccess::plug(RecordedMouse mouse) {
    auto* device = new RecordedHidDevice(std::move(mouse), m_clock, this);
    attach(device);
    return device;
}

SimulatedHidDevice* SimulatedHidAccess::plugInterface(HidDeviceInfo info) {
    return attach(new SimulatedHidDevice(VirtualMouse(VirtualMouse::Connection::Cable), std::move(info),
                                         m_clock, this));
}

SimulatedHidDevice* SimulatedHidAccess::attach(SimulatedHidDevice* device) {
    m_devices.append(device);
    if (m_grants == Grants::All)
        grant(device);
    if (isGranted(device))
        emit deviceConnected(device);
    return device;
}

void SimulatedHidAccess::unplug(SimulatedHidDevice* device) {
    if (!m_devices.removeOne(device))
        return;
    device->detach();
    if (isGranted(device))
        emit deviceDisconnected(device);
    device->deleteLater();
}

void SimulatedHidAccess::unplugAfterWrites(SimulatedHidDevice* device, int writes) {
    auto remaining = std::make_shared<int>(writes);
    connect(device, &HidDevice::outputReport, this, [this, device, remaining] {
        if ((*remaining)-- == 0)
            unplug(device);
    });
}

void SimulatedHidAccess::grant(const HidDevice* device) {
    const Identity identity = identityOf(device);
    if (!m_granted.contains(identity))
        m_granted.append(identity);
}

bool SimulatedHidAccess::isGranted(const HidDevice* device) const {
    return m_granted.contains(identityOf(device));
}

SimulatedHidAccess::Identity SimulatedHidAccess::identityOf(const HidDevice* device) {
    const HidDeviceInfo& info = device->info();
    return {info.vendorId, info.productId, info.serialNumber, info.interfaceNumber};
}

bool SimulatedHidAccess::matches(const HidDevice* device, const QList<HidFilter>& filters) {
    if (filters.isEmpty())
        return true;
    const std::optional<QList<HidCollection>>& collections = device->info().collections;
    return collections && std::any_of(collections->begin(), collections->end(),
                                      [&filters](const HidCollection& c) { return filters.contains(c); });
}

QCoro::Task<std::optional<HidAccess::DeviceList>> SimulatedHidAccess::requestDevice(QList<HidFilter> filters,
                                                                                    bool userAction) {
    HidDeviceChooser* chooser = this->chooser();
    if (!userAction || !chooser)
        co_return std::nullopt;
    QList<HidDeviceChooser::Candidate> candidates;
    QList<QPointer<SimulatedHidDevice>> offered;
    for (SimulatedHidDevice* device : std::as_const(m_devices)) {
        if (matches(device, filters)) {
            candidates.append({device, true});
            offered.append(device);
        }
    }
    const QPointer<SimulatedHidAccess> self(this);
    const QList<HidDevice*> chosen = co_await chooser->choose(candidates);
    if (!self)
        co_return std::nullopt;
    // Devices unplugged while the chooser was open are no longer there to grant.
    DeviceList granted;
    for (const QPointer<SimulatedHidDevice>& device : std::as_const(offered)) {
        if (device && self->m_devices.contains(device.data()) && chosen.contains(device.data())) {
            self->grant(device);
            granted.append(device);
        }
    }
    co_return granted;
}

QCoro::Task<std::optional<HidAccess::DeviceList>> SimulatedHidAccess::getDevices() {
    DeviceList devices;
    for (SimulatedHidDevice* device : std::as_const(m_devices)) {
        if (isGranted(device))
            devices.append(device);
    }
    co_return devices;
}
