// How soon the mouse follows the program in front: the program started hidden in the tray (as the autostart
// entry starts it) on a virtual mouse, watching an X desktop of the bench's own (Xvfb, openbox, two xmessage
// windows, one of them linked to a profile). A pager brings the two windows to the front in turn, and each
// switch is timed from the request through the watcher's change and the settle time to the load's first
// output report and the profile marked active. Without Xvfb, openbox or xmessage it says so and ends.
#include "app/application.h"
#include "app/programswitcher.h"
#include "app/traymice.h"
#include "followprobe.h"
#include "memoryruntimefolder.h"
#include "session/foreground/linux/x11foregroundwatcher.h"
#include "session/profilestore.h"
#include "session/settingsstore.h"
#include "sim/simulatedhidaccess.h"
#include "virtualdesktop.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int WarmupSwitches = 4;
// How soon after the settle time a switch is to start.
constexpr int StartGoalMs = 50;

const QString GameInstance = QStringLiteral("krvgame");
const QString DeskInstance = QStringLiteral("krvdesk");

struct Samples {
    std::vector<double> frontChange;
    std::vector<double> settle;
    std::vector<double> startAfterTimer;
    std::vector<double> startAfterSettleTime;
    std::vector<double> endAfterTimer;

    void add(const FollowProbe::Times& times) {
        const double settleEnd = times.lastChange + double(ProgramSwitcher::SettleTime.count());
        frontChange.push_back(times.frontChanged);
        settle.push_back(times.settled - times.lastChange);
        startAfterTimer.push_back(times.firstReport - times.settled);
        startAfterSettleTime.push_back(times.firstReport - settleEnd);
        endAfterTimer.push_back(times.marked - times.settled);
    }
};

void print(const std::string& figure, std::vector<double> samples, bool withLeast = false) {
    std::sort(samples.begin(), samples.end());
    std::printf("%s, median: %.2f ms\n", figure.c_str(), samples.at(samples.size() / 2));
    if (withLeast)
        std::printf("%s, least: %.2f ms\n", figure.c_str(), samples.front());
    std::printf("%s, largest: %.2f ms\n", figure.c_str(), samples.back());
}

// The two profiles the switches go between: the one in use, and one linked to the game's window.
struct Profiles {
    QString before;
    QString game;
};

std::optional<Profiles> linkTheGame(const QString& product) {
    SettingsStore settings(SettingsStore::defaultLocation());
    ProfileStore profiles(settings);
    profiles.initProfiles(product);
    Profiles ids{profiles.activeRef().id, {}};
    if (!profiles.createProfile(QStringLiteral("Game"), 0))
        return std::nullopt;
    const RecordRef game = profiles.refAt(int(profiles.profiles().size()) - 1);
    if (profiles.linkProgram(game, GameInstance))
        return std::nullopt;
    ids.game = game.id;
    return ids;
}

int fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    const MemoryRuntimeFolder runtime;
    // Settings and autostart folder of its own.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", data.path().toUtf8());
    // The program's own window stays hidden, wherever it would show: the desktop it follows is the bench's.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("krv.*.debug=false\nkrv.*.info=false"));
    // Switches to the game and back: thirty of each unless given.
    const int roundTrips = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    if (const QString missing = VirtualDesktop::missingProgram(); !missing.isEmpty()) {
        std::printf("skipped: %s is not installed (scripts/install-deps.sh test)\n", qPrintable(missing));
        return 0;
    }
    VirtualDesktop desktop;
    if (!desktop.startServer() || !desktop.startWindowManager())
        return fail("Xvfb or openbox did not start");
    desktop.showMessage(GameInstance, QStringLiteral("game"));
    desktop.showMessage(DeskInstance, QStringLiteral("desk"));
    const std::optional<xcb_window_t> game = desktop.waitForWindow(GameInstance);
    const std::optional<xcb_window_t> desk = desktop.waitForWindow(DeskInstance);
    if (!game || !desk)
        return fail("the xmessage windows did not appear");

    // A known front before the program starts: the window manager focuses whichever window mapped last, and
    // a game in front when the mouse arrives would be loaded by the arrival, not by a switch.
    auto watcher = std::make_unique<X11ForegroundWatcher>(desktop.display());
    ForegroundWatcher& watching = *watcher;
    desktop.activate(*desk);
    if (!QTest::qWaitFor(
            [&] { return watching.current().value_or(ForegroundProgram()).windowInstance == DeskInstance; }))
        return fail("the desk window did not come to the front");

    auto bus =
        std::make_unique<SimulatedHidAccess>(MonotonicClock::system(), SimulatedHidAccess::Grants::All);
    SimulatedHidDevice& mouse = *bus->plug(VirtualMouse::Connection::Cable);
    const QString product = mouse.productName();

    Application::Options options;
    options.identity = ApplicationIdentity::demo();
    options.identity.instanceKey += QStringLiteral(".bench");
    options.identity.apply();
    const std::optional<Profiles> profiles = linkTheGame(product);
    if (!profiles)
        return fail("the game could not be linked to a profile");
    options.trayAvailable = true;
    options.hidden = true;
    options.hidAccess = [&bus](SettingsStore&) -> std::unique_ptr<HidAccess> { return std::move(bus); };
    options.foregroundWatcher = [&watcher]() -> std::unique_ptr<ForegroundWatcher> {
        return std::move(watcher);
    };
    Application application(options);
    if (application.start())
        return fail("the program did not start");
    TrayMice* mice = application.trayMice();
    ProgramSwitcher* switcher = application.programSwitcher();
    if (!mice || !switcher)
        return fail("the program does not follow the program in front");
    if (!QTest::qWaitFor([&] { return !mice->isRefreshing() && mice->storedProfiles(product); }))
        return fail("the tray did not open the mouse");

    FollowProbe probe(watching, *switcher, *mice, mouse, product);
    Samples samples;
    for (int i = 0; i < WarmupSwitches + 2 * roundTrips; ++i) {
        const bool toGame = i % 2 == 0;
        const std::optional<FollowProbe::Times> times =
            probe.bringToFront(desktop, toGame ? *game : *desk, toGame ? GameInstance : DeskInstance,
                               toGame ? profiles->game : profiles->before);
        if (!times) {
            std::fprintf(stderr, "switch %d (%s) did not load its profile\n", i + 1,
                         toGame ? "game" : "desk");
            return 1;
        }
        if (i >= WarmupSwitches)
            samples.add(*times);
    }

    std::printf("switches measured: %d switches\n", 2 * roundTrips);
    print("front change (pager's request to the watcher's change)", samples.frontChange);
    print("settle timer (the change to its timeout)", samples.settle, true);
    const std::string goal = ", goal < " + std::to_string(StartGoalMs) + " ms)";
    print("switch start (settle timer's timeout to the first output report" + goal, samples.startAfterTimer);
    print("switch start (the change + " + std::to_string(ProgramSwitcher::SettleTime.count()) +
              " ms to the first output report" + goal,
          samples.startAfterSettleTime);
    print("switch end (settle timer's timeout to the profile marked active)", samples.endAfterTimer);
    const auto late = std::count_if(samples.startAfterTimer.begin(), samples.startAfterTimer.end(),
                                    [](double ms) { return ms > double(StartGoalMs); });
    std::printf("switches starting more than %d ms after the settle timer's timeout: %lld switches\n",
                StartGoalMs, static_cast<long long>(late));
    return 0;
}
