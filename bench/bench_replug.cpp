// What 10 000 unplugs and replugs (or the number given as the argument) of the virtual mouse leave behind:
// each arrival reaches the session along the program's hot-plug path (the bus's deviceConnected, the monitor,
// a connect as the detail screen makes one), each removal makes the session forget the mouse. Resident memory
// and open descriptors before the first cycle, after the warm-up and at the end, and the time of one cycle.
#include "hid/hidhotplugmonitor.h"
#include "hid/hidregistry.h"
#include "hid/monotonicclock.h"
#include "processfootprint.h"
#include "session/device/devicesession.h"
#include "session/settingsstore.h"
#include "sim/simulatedhidaccess.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int Warmup = 1000;
constexpr int Cycles = 10000;

void printFootprint(const char* when) {
    const std::optional<long> resident = ProcessFootprint::residentKib();
    const std::optional<int> descriptors = ProcessFootprint::openDescriptors();
    if (!resident || !descriptors) {
        std::printf("footprint %s: not measured on this platform\n", when);
        return;
    }
    std::printf("RSS %s: %ld KiB\n", when, *resident);
    std::printf("open fds %s: %d fds\n", when, *descriptors);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int cycles = argc > 1 ? std::max(QByteArray(argv[1]).toInt(), 1) : Cycles;
    QLoggingCategory::setFilterRules(QStringLiteral("krv.*=false"));
    const MonotonicClock& clock = MonotonicClock::system();
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(QStringLiteral("settings.json")));
    SimulatedHidAccess access(clock, SimulatedHidAccess::Grants::All);
    HidRegistry registry(access, clock);
    HidHotplugMonitor monitor(access);
    DeviceSession session(registry, settings, [](const QString& key) { return key; });

    std::optional<QCoro::Task<bool>> connecting;
    const HidHotplugMonitor::Listener onConnect = HidHotplugMonitor::makeListener(
        [&](HidDevice*) { connecting = session.connectMouse({HidRegistry::CommandInterface}); });
    const HidHotplugMonitor::Listener onRemove =
        HidHotplugMonitor::makeListener([&](HidDevice*) { session.disconnectMouse(); });
    monitor.startMonitoring();
    monitor.on(HidHotplugMonitor::Event::Connect, onConnect);
    monitor.on(HidHotplugMonitor::Event::Remove, onRemove);

    printFootprint("before");
    SimulatedHidDevice* device = nullptr;
    QElapsedTimer timer;
    for (int cycle = 0; cycle < Warmup + cycles; ++cycle) {
        if (cycle == Warmup) {
            printFootprint("after warm-up");
            timer.start();
        }
        if (device)
            access.unplug(device);
        device = access.plug(VirtualMouse::Connection::Cable);
        if (!connecting || !QCoro::waitFor(std::move(*connecting))) {
            std::fprintf(stderr, "cycle %d: the session did not connect to the replugged mouse\n", cycle);
            return 1;
        }
        connecting.reset();
        // The unplugged device and the connection it replaced go once control is back in the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("replug cycle: %.1f us\n", double(timer.nsecsElapsed()) / 1e3 / cycles);
    printFootprint("at end");
    return 0;
}
