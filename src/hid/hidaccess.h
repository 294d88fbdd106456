#pragma once

#include "hid/hiddevice.h"
#include "hid/hidtypes.h"

#include <QCoro/QCoroFwd>
#include <QList>
#include <QObject>

#include <optional>

class HidDeviceChooser;

// The platform's HID devices under the user's grant. Listings, events and opens concern granted devices
// only. A device object lives from its arrival to its removal: deviceDisconnected() is its last signal,
// after which it is deleted once control returns to the event loop.
class HidAccess : public QObject {
    Q_OBJECT

public:
    using DeviceList = QList<HidDevice*>;

    explicit HidAccess(QObject* parent = nullptr);

    // Lets the user grant devices having a collection that matches one of the filters (all devices when
    // there are none). Only a user's own action may show the chooser: asked otherwise, it fails at once,
    // so that a listing never pops up a dialog. nullopt when it failed; a cancelled choice is an empty list.
    virtual QCoro::Task<std::optional<DeviceList>> requestDevice(QList<HidFilter> filters,
                                                                 bool userAction) = 0;

    // The connected devices granted earlier, without asking; nullopt when the platform failed. Lists are
    // made when the task completes, so their devices are alive when the awaiting coroutine resumes.
    virtual QCoro::Task<std::optional<DeviceList>> getDevices() = 0;

    // The chooser must stay until it is replaced or cleared with nullptr.
    void setChooser(HidDeviceChooser* chooser) { m_chooser = chooser; }
    HidDeviceChooser* chooser() const { return m_chooser; }

signals:
    void deviceConnected(HidDevice* device);
    void deviceDisconnected(HidDevice* device);

private:
    HidDeviceChooser* m_chooser = nullptr;
};
