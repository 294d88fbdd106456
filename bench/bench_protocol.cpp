// How long uploading a full macro slot (495 events) takes: with 1 ms of latency per exchange, as a USB
// exchange costs at least that, the figure should stay within a few percent of the exchange count in
// milliseconds; with no latency it is the program's own share.
#include "hid/hidregistry.h"
#include "hid/monotonicclock.h"
#include "protocol/mouseprotocol.h"
#include "sim/simulatedhidaccess.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>

#include <cstdio>

namespace {

MacroRecord fullSlot() {
    MacroRecord macro{QStringLiteral("full"), 0, {}};
    for (int i = 0; i < 495; ++i)
        macro.actions.append({QString(), MacroAction::Key, QStringLiteral("KeyB"),
                              i % 2 ? QStringLiteral("keyup") : QStringLiteral("keydown"), 0});
    return macro;
}

struct Upload {
    double milliseconds = 0;
    int exchanges = 0;
    bool ok = false;
};

Upload upload(std::chrono::milliseconds latency) {
    const MonotonicClock& clock = MonotonicClock::system();
    SimulatedHidAccess access(clock, SimulatedHidAccess::Grants::All);
    SimulatedHidDevice* device = access.plug(VirtualMouse::Connection::Cable);
    HidRegistry registry(access, clock);
    const QList<HidDeviceEntry> devices = QCoro::waitFor(registry.devices());
    MouseProtocol mouse(CommandQueue(registry, devices.first().address));
    QCoro::waitFor(mouse.getVersionInfo());
    device->setLatency(latency);

    int exchanges = 0;
    QObject::connect(device, &HidDevice::inputReport, [&exchanges](const HidInputReport&) { ++exchanges; });
    QElapsedTimer timer;
    timer.start();
    const Outcome failure = QCoro::waitFor(mouse.setMacro({fullSlot()}));
    Upload measured{double(timer.nsecsElapsed()) / 1e6, exchanges,
                    !failure && device->mouse().commitCount() == 1};
    return measured;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const Upload slow = upload(std::chrono::milliseconds(1));
    const Upload fast = upload(std::chrono::milliseconds(0));
    if (!slow.ok || !fast.ok) {
        std::fputs("the upload did not complete\n", stderr);
        return 1;
    }
    std::printf("upload: %.1f ms\n", slow.milliseconds);
    std::printf("exchanges: %d\n", slow.exchanges);
    std::printf("upload without latency: %.2f ms\n", fast.milliseconds);
    return 0;
}
