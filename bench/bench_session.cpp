// How long a session takes from connectMouse to connected on the zero-latency virtual mouse: listing,
// opening, the model description, the four initial reads, the merge and the profile writes. Also how long a
// silent mouse holds a connect up with the program's real reply bound.
#include "hid/hidregistry.h"
#include "hid/monotonicclock.h"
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
#include <vector>

namespace {

constexpr int Warmup = 20;
constexpr int Connects = 300;

// One connect of a fresh session, as a screen makes one on entry; nullopt when it failed.
std::optional<double> timedConnect(HidRegistry& registry, SettingsStore& settings) {
    DeviceSession session(registry, settings, [](const QString& key) { return key; });
    QElapsedTimer timer;
    timer.start();
    const bool connected = QCoro::waitFor(session.connectMouse({HidRegistry::CommandInterface}));
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!connected || !session.state().initialReads().configuration)
        return std::nullopt;
    return ms;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // The program's debug lines would be most of what is measured.
    QLoggingCategory::setFilterRules(QStringLiteral("krv.*.debug=false"));
    const MonotonicClock& clock = MonotonicClock::system();
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(QStringLiteral("settings.json")));
    SimulatedHidAccess access(clock, SimulatedHidAccess::Grants::All);
    SimulatedHidDevice* device = access.plug(VirtualMouse::Connection::Cable);
    HidRegistry registry(access, clock);

    std::vector<double> samples;
    for (int i = 0; i < Warmup + Connects; ++i) {
        const std::optional<double> ms = timedConnect(registry, settings);
        if (!ms) {
            std::fputs("a connect to the virtual mouse failed\n", stderr);
            return 1;
        }
        if (i >= Warmup)
            samples.push_back(*ms);
    }
    std::sort(samples.begin(), samples.end());
    std::printf("connect: %.2f ms\n", samples.at(samples.size() / 2));
    std::printf("connect, 95th percentile: %.2f ms\n", samples.at(samples.size() * 95 / 100));

    device->setSilent(true);
    DeviceSession silent(registry, settings, [](const QString& key) { return key; });
    QElapsedTimer timer;
    timer.start();
    QCoro::waitFor(silent.connectMouse({HidRegistry::CommandInterface}));
    std::printf("connect to a silent mouse: %lld ms\n", timer.elapsed());
    return 0;
}
