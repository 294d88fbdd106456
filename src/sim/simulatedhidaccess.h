#pragma once

#include "hid/hidaccess.h"
#include "hid/monotonicclock.h"
#include "sim/recordedhiddevice.h"
#include "sim/simulatedhiddevice.h"
#include "sim/virtualmouse.h"

#include <QList>
#include <QString>

// A HID bus with simulated KRV512QX interfaces, for tests, benchmarks and the demo. Grants follow a
// device's identity (vendor, product, serial number, interface) as the platform remembers them, so a
// replugged device that was granted is granted again.
class SimulatedHidAccess : public HidAccess {
    Q_OBJECT

public:
    enum class Grants { ThroughChooser, All };

    // The clock stamps the devices' writes and reports; it must outlive the access.
    explicit SimulatedHidAccess(const MonotonicClock& clock, Grants grants = Grants::ThroughChooser,
                                QObject* parent = nullptr);

    // A new device object each time, also for the same mouse plugged in again.
    SimulatedHidDevice* plug(VirtualMouse::Connection connection);
    // A mouse as it is, its settings and macro memory included: one taken from an unplugged device is
    // plugged back as it was when it left.
    SimulatedHidDevice* plug(VirtualMouse mouse);
    // A mouse that answers as a recorded one did.
    RecordedHidDevice* plug(RecordedMouse mouse);
    // An interface that is not the mouse's command interface, described by info.
    SimulatedHidDevice* plugInterface(HidDeviceInfo info);
    // Its pending writes fail, deviceDisconnected() is its last signal, then it is deleted.
    void unplug(SimulatedHidDevice* device);
    // The device leaves the bus (as unplug) when the output report after the next `writes` is handed to
    // it, so that this report and every later one fail: a device pulled out in the middle of a command.
    void unplugAfterWrites(SimulatedHidDevice* device, int writes);
    // Every plugged device, granted or not, in plug order.
    QList<SimulatedHidDevice*> pluggedDevices() const { return m_devices; }

    void grant(const HidDevice* device);
    bool isGranted(const HidDevice* device) const;

    QCoro::Task<std::optional<DeviceList>> requestDevice(QList<HidFilter> filters, bool userAction) override;
    QCoro::Task<std::optional<DeviceList>> getDevices() override;

private:
    struct Identity {
        int vendorId = -1;
        int productId = -1;
        QString serialNumber;
        int interfaceNumber = -1;
        friend bool operator==(const Identity&, const Identity&) = default;
    };

    SimulatedHidDevice* attach(SimulatedHidDevice* device);
    static Identity identityOf(const HidDevice* device);
    static bool matches(const HidDevice* device, const QList<HidFilter>& filters);

    const MonotonicClock& m_clock;
    Grants m_grants;
    QList<SimulatedHidDevice*> m_devices;
    QList<Identity> m_granted;
};
