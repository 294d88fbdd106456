/*
 * Wires registry, monitor, settings and language around one simulated bus for session tests. The
 * bus is declared before the registry and monitor that refer to it, so it outlives them.
 */
#include "devicerig.h"

#include "exchangewatch.h"
#include "session/device/devicesession.h"

#include <QTest>

DeviceRig::DeviceRig(std::chrono::milliseconds replyBound, SimulatedHidAccess::Grants grants)
    : access(MonotonicClock::system(), grants), registry(access, MonotonicClock::system(), replyBound),
      monitor(access), settings(dir.filePath(QStringLiteral("settings.json"))),
      language(LanguageSelection::Persistence{[] { return std::optional<QString>(QStringLiteral("en_US")); },
                                              [](const QString&) {}}) {}

// The body runs before any member is destroyed, so exchanges can still finish on a live bus and
// registry.
DeviceRig::~DeviceRig() {
    // A failure is reported under the test that left them running.
    QVERIFY(settle());
}

// The text lookup reads this rig's language, so the session must not outlive the rig.
DeviceSession* DeviceRig::newSession() {
    return new DeviceSession(registry, settings, [this](const QString& key) { return language.t(key); });
}

SimulatedHidDevice* DeviceRig::plugNamed(const QString& productName, const QString& serial) {
    HidDeviceInfo info;
    info.vendorId = 0xA8A4;
    info.productId = 0x5121;
    info.productName = productName;
    info.serialNumber = serial;
    info.interfaceNumber = 1;
    info.collections = QList<HidCollection>{HidRegistry::CommandInterface};
    return access.plugInterface(info);
}

bool DeviceRig::settle() {
    return ExchangeWatch(registry, access).waitUntilSettled();
}
