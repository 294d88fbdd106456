#pragma once

#include "countingaccess.h"
#include "hid/hidhotplugmonitor.h"
#include "hid/hidregistry.h"
#include "i18n/languageselection.h"
#include "session/settingsstore.h"

#include <QTemporaryDir>

#include <chrono>

class DeviceSession;

// The program's transport on the simulated bus, the hot-plug monitor, a settings
// file of its own and English texts. It goes only once every exchange still under way has ended.
struct DeviceRig {
    // Short enough that a silent mouse ends its waits quickly.
    static constexpr std::chrono::milliseconds ShortBound{40};

    explicit DeviceRig(std::chrono::milliseconds replyBound = ShortBound,
                       SimulatedHidAccess::Grants grants = SimulatedHidAccess::Grants::All);
    ~DeviceRig();

    DeviceRig(const DeviceRig&) = delete;
    DeviceRig& operator=(const DeviceRig&) = delete;

    // A session on the rig; the caller owns it.
    DeviceSession* newSession();

    // An interface with the mouse's command collection under a product name of the test's choosing.
    SimulatedHidDevice* plugNamed(const QString& productName, const QString& serial);

    // Waits until no exchange is under way; false when they did not end.
    bool settle();

    QTemporaryDir dir;
    CountingAccess access;
    HidRegistry registry;
    HidHotplugMonitor monitor;
    SettingsStore settings;
    LanguageSelection language;
};
