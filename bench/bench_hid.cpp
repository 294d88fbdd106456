// How long one exchange takes through registry, queue, channel, the simulated device and the virtual
// mouse and back, with no latency on the bus: the program's own share of every exchange.
#include "hid/commandqueue.h"
#include "hid/hidregistry.h"
#include "hid/monotonicclock.h"
#include "sim/simulatedhidaccess.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int Warmup = 500;
constexpr int Exchanges = 20000;

QCoro::Task<int> exchangeMany(CommandQueue& queue, int count) {
    const QByteArray versionFrame = QByteArray::fromHex("f003");
    int answered = 0;
    for (int i = 0; i < count; ++i) {
        const HidReply reply = co_await queue.getDeviceData(versionFrame);
        answered += reply.data.isEmpty() ? 0 : 1;
    }
    co_return answered;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const MonotonicClock& clock = MonotonicClock::system();
    SimulatedHidAccess access(clock, SimulatedHidAccess::Grants::All);
    access.plug(VirtualMouse::Connection::Cable);
    HidRegistry registry(access, clock);
    const QList<HidDeviceEntry> devices = QCoro::waitFor(registry.devices());
    if (devices.isEmpty()) {
        std::fputs("no simulated device listed\n", stderr);
        return 1;
    }
    CommandQueue queue(registry, devices.first().address);

    QCoro::waitFor(exchangeMany(queue, Warmup));
    QElapsedTimer timer;
    timer.start();
    const int answered = QCoro::waitFor(exchangeMany(queue, Exchanges));
    const double microseconds = double(timer.nsecsElapsed()) / 1000.0 / Exchanges;
    if (answered != Exchanges) {
        std::fprintf(stderr, "only %d of %d exchanges were answered\n", answered, Exchanges);
        return 1;
    }
    std::printf("exchange: %.1f us\n", microseconds);
    return 0;
}
