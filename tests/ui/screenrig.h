#pragma once

#include "hid/hidhotplugmonitor.h"
#include "hid/hidregistry.h"
#include "i18n/languageselection.h"
#include "session/devicesession.h"
#include "session/settingsstore.h"
#include "sim/simulatedhidaccess.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

// The simulated bus as the program wires it: every listing the registry makes is counted where the
// platform is asked, so a test sees how many listings a screen made.
class CountingAccess : public SimulatedHidAccess {
public:
    using SimulatedHidAccess::SimulatedHidAccess;

    QCoro::Task<std::optional<DeviceList>> getDevices() override {
        ++listings;
        return SimulatedHidAccess::getDevices();
    }

    int listings = 0;
};

// The transport, monitor and settings every screen stands on, with a short reply bound so that a silent
// mouse ends its waits quickly.
struct ScreenRig {
    ScreenRig()
        : access(MonotonicClock::system(), SimulatedHidAccess::Grants::All),
          registry(access, MonotonicClock::system(), 40ms), monitor(access),
          settings(dir.filePath(QStringLiteral("settings.json"))),
          language(LanguageSelection::Persistence{
              [] { return std::optional<QString>(QStringLiteral("en_US")); }, [](const QString&) {}}) {}

    // Exchanges still under way end before the bus goes.
    ~ScreenRig() { QTest::qWait(150); }

    DeviceSession* newSession() {
        return new DeviceSession(registry, settings, [this](const QString& key) { return language.t(key); });
    }

    // An interface with the mouse's command collection under a product name of the test's choosing.
    SimulatedHidDevice* plugNamed(const QString& productName, const QString& serial) {
        HidDeviceInfo info;
        info.vendorId = 0xA8A4;
        info.productId = 0x5121;
        info.productName = productName;
        info.serialNumber = serial;
        info.interfaceNumber = 1;
        info.collections = QList<HidCollection>{HidRegistry::CommandInterface};
        return access.plugInterface(info);
    }

    QTemporaryDir dir;
    CountingAccess access;
    HidRegistry registry;
    HidHotplugMonitor monitor;
    SettingsStore settings;
    LanguageSelection language;
};
