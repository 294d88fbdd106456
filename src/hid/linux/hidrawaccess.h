#pragma once

#include "hid/diagnosis/accessproblem.h"
#include "hid/hidaccess.h"
#include "hid/linux/grantstore.h"
#include "hid/linux/hidrawdevice.h"
#include "hid/linux/hidrawenumerator.h"

#include <QList>

#include <functional>
#include <memory>

class GrantStore;
class MonotonicClock;

// HID access on Linux: one device per hidraw node, listed and announced as the enumerator tells. Grants
// are the user's choices remembered in the grant store; without a store (the command line, where typing
// the command is the user's act) every node the user may open counts as granted.
class HidrawAccess final : public HidAccess {
    Q_OBJECT

public:
    struct Platform {
        HidrawDevice::NodeOpener openNode;
        std::function<bool(const QString& devnode)> mayOpen;
        // Why the user may not open the node of this syspath, and the step that mends it; empty: not told.
        std::function<std::optional<AccessProblem>(const QString& syspath)> whyClosed = {};
        static Platform system();
    };

    // grants: nullptr grants every node the user may open.
    HidrawAccess(std::unique_ptr<HidrawEnumerator> enumerator, const MonotonicClock& clock,
                 std::unique_ptr<GrantStore> grants, Platform platform = Platform::system(),
                 QObject* parent = nullptr);
    ~HidrawAccess() override;

    QCoro::Task<std::optional<DeviceList>> requestDevice(QList<HidFilter> filters, bool userAction) override;
    QCoro::Task<std::optional<DeviceList>> getDevices() override;

private:
    void add(const HidrawNode& node);
    void remove(const QString& syspath);
    bool isGranted(const HidrawDevice* device) const;
    static bool matches(const HidDevice* device, const QList<HidFilter>& filters);

    std::unique_ptr<HidrawEnumerator> m_enumerator;
    const MonotonicClock& m_clock;
    std::unique_ptr<GrantStore> m_grants;
    Platform m_platform;
    QList<HidrawDevice*> m_devices;
};
