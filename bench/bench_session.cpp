// How long a session takes from connectMouse to connected on the zero-latency virtual mouse: listing,
// opening, the model description, the four initial reads, the merge and the profile writes. Also how long a
// silent mouse holds a connect up with the program's real reply bound, what one small change of the
// stored settings costs as the stored lists grow, and what the link dialog's desktop entries cost as it
// opens.
#include "hid/hidregistry.h"
#include "hid/monotonicclock.h"
#include "memoryruntimefolder.h"
#include "protocol/mouseprotocol.h"
#include "session/device/devicesession.h"
#include "session/foreground/desktopentryindex.h"
#include "session/macrostore.h"
#include "session/profilestore.h"
#include "session/regularfile.h"
#include "session/rules/macrorecorder.h"
#include "session/settingsstore.h"
#include "sim/simulatedhidaccess.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int Warmup = 20;
constexpr int Connects = 300;

// Not a number when a step failed and nothing was measured.
double median(std::vector<double> samples) {
    if (samples.empty())
        return std::nan("");
    std::sort(samples.begin(), samples.end());
    return samples.at(samples.size() / 2);
}

// How long one step took; nothing when it failed.
template <typename Step> std::optional<double> timedOnce(Step&& step) {
    QElapsedTimer timer;
    timer.start();
    if (!step())
        return std::nullopt;
    return double(timer.nsecsElapsed()) / 1e6;
}

// The times of so many steps after the warm-up; nothing at all when one failed.
template <typename Step> std::vector<double> timed(int times, Step&& step) {
    std::vector<double> samples;
    for (int i = 0; i < Warmup + times; ++i) {
        const std::optional<double> ms = timedOnce([&step, i] { return step(i); });
        if (!ms)
            return {};
        if (i >= Warmup)
            samples.push_back(*ms);
    }
    return samples;
}

struct ActivationCosts {
    double activation;
    double exchanges;
    double flushes;
};

// A profile's activation on the mouse answering after the latency, the two stored profiles in turn, against
// what it cannot do without: its two writes alone (buttons, configuration) and the two flushes recovery
// after an interrupted load needs (the load mark made, the profile list replaced, the mark removed), each
// made alone in the same folder. The three take turns, so that a disk whose flushes slow down for a while
// slows all three alike.
std::optional<ActivationCosts> activationCosts(HidRegistry& registry, SettingsStore& settings,
                                               SimulatedHidDevice& device,
                                               std::chrono::milliseconds latency) {
    constexpr int Loads = 100;
    DeviceSession session(registry, settings, [](const QString& key) { return key; });
    if (!QCoro::waitFor(session.connectMouse({HidRegistry::CommandInterface})))
        return std::nullopt;
    ProfileStore& profiles = *session.profile();
    if (profiles.profiles().size() < 2)
        profiles.createProfile(QStringLiteral("Bench"), 0);
    MouseProtocol* mouse = session.connection().mouse();
    const ProfileRecord stored = profiles.profiles().first();
    const QString mark = settings.folder() + QStringLiteral("/bench-mark.json");
    const QString list = settings.folder() + QStringLiteral("/bench-list.json");
    const auto listFile =
        RegularFile::read(settings.filePathOf(QStringLiteral("nv_mouse_profiles_KRV512QX")), std::nullopt);
    if (!std::holds_alternative<QByteArray>(listFile))
        return std::nullopt;
    const QByteArray& listBytes = std::get<QByteArray>(listFile);
    device.setLatency(latency);
    std::vector<double> activations;
    std::vector<double> exchanges;
    std::vector<double> flushes;
    for (int i = 0; i < Warmup + Loads; ++i) {
        const std::optional<double> activation =
            timedOnce([&] { return !QCoro::waitFor(session.profileLoader().load(profiles.refAt(i % 2))); });
        const std::optional<double> writes = timedOnce([&] {
            return QCoro::waitFor(mouse->setMouseKeys(stored.mouseKeys)) &&
                   QCoro::waitFor(mouse->setMouseConfigData(stored.defaultConfig));
        });
        const std::optional<double> flushed = timedOnce([&] {
            const bool written = !RegularFile::write(mark, QByteArrayLiteral("{\"mark\": \"true\"}\n")) &&
                                 !RegularFile::write(list, listBytes);
            return QFile::remove(mark) && written;
        });
        if (!activation || !writes || !flushed)
            return std::nullopt;
        if (i >= Warmup) {
            activations.push_back(*activation);
            exchanges.push_back(*writes);
            flushes.push_back(*flushed);
        }
    }
    device.setLatency(std::chrono::milliseconds(0));
    return ActivationCosts{median(activations), median(exchanges), median(flushes)};
}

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

// A macro as long as the mouse's memory takes: 495 presses and releases, a delay between each two.
MacroRecord fullMacro(const QString& name) {
    MacroRecord macro{name, 0, {}};
    for (int event = 0; event < 495; ++event) {
        if (event > 0)
            macro.actions.append({MacroRecorder::newId(), MacroAction::Delay, QString(), QString(), 50});
        macro.actions.append({MacroRecorder::newId(), MacroAction::Key, QStringLiteral("KeyA"),
                              event % 2 ? QStringLiteral("keyup") : QStringLiteral("keydown"), 0});
    }
    return macro;
}

// The median cost of renaming one profile, with three products each storing so many full macros and
// profiles, in a settings folder of its own.
double renameCost(int macros, int profiles) {
    constexpr int Renames = 50;
    const QStringList products{QStringLiteral("KRV512QX"), QStringLiteral("USB DONGLE"),
                               QStringLiteral("Other")};
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(QStringLiteral("settings")));
    QList<MacroRecord> macroList;
    for (int i = 0; i < macros; ++i)
        macroList.append(fullMacro(QStringLiteral("Macro %1").arg(i + 1)));
    ProfileStore renamed(settings);
    for (const QString& product : products) {
        MacroStore stored(settings);
        stored.initMacro(product);
        stored.setMacroList(macroList);
        ProfileStore store(settings);
        store.initProfiles(product);
        for (int i = 1; i < profiles; ++i)
            store.createProfile(QStringLiteral("Profile %1").arg(i + 1), 0);
    }
    renamed.initProfiles(products.first());
    return median(timed(Renames, [&renamed](int i) {
        return renamed.renameProfile(renamed.refAt(0), QStringLiteral("Renamed %1").arg(i));
    }));
}

// A full desktop's applications folder: so many entries, a tenth of them in a vendor's subfolder, each
// translated into 80 languages as the desktops' own entries are (about 16 KiB each).
bool writeDesktopEntries(const QString& folder, int count) {
    QByteArray translations;
    for (int language = 0; language < 80; ++language) {
        const QByteArray code = "[l" + QByteArray::number(language) + "]=";
        translations += "Name" + code + "Program\nGenericName" + code + "A program of its kind\nComment" +
                        code + "What the program does, told in a sentence of some length\nKeywords" + code +
                        "one;two;three;four;five;\n";
    }
    if (!QDir().mkpath(folder + QStringLiteral("/vendor")))
        return false;
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        QFile file(folder + (i % 10 ? QStringLiteral("/") : QStringLiteral("/vendor/")) +
                   QStringLiteral("org.example.Program%1.desktop").arg(i));
        const QByteArray text =
            "[Desktop Entry]\nType=Application\nName=Program " + n + "\nExec=/usr/bin/program" + n +
            " %U\nIcon=org.example.Program" + n + "\nStartupWMClass=program" + n + "\n" + translations +
            "\n[Desktop Action new-window]\nName=New Window\nExec=program" + n + " --new-window\n";
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return false;
    }
    return true;
}

qsizetype desktopFileCount(const QStringList& folders) {
    qsizetype count = 0;
    for (const QString& folder : folders) {
        QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        for (; files.hasNext(); files.next())
            ++count;
    }
    return count;
}

// The median time the link dialog waits for the index as it opens, the files' pages in memory.
double desktopEntryLoad(const QStringList& folders) {
    constexpr int Loads = 20;
    return median(timed(Loads, [&folders](int) {
        const DesktopEntryIndex index = DesktopEntryIndex::load(folders);
        return !index.find(ForegroundProgram{}).has_value();
    }));
}

// The median time to find the entries of a list's worth of windows that no entry names: every rule goes
// through every entry.
double desktopEntryFind(const QStringList& folders) {
    constexpr int Finds = 20;
    constexpr int Windows = 20;
    const DesktopEntryIndex index = DesktopEntryIndex::load(folders);
    ForegroundProgram unknown;
    unknown.comm = unknown.executable = unknown.windowClass = unknown.windowInstance =
        QStringLiteral("unknown");
    return median(timed(Finds, [&index, &unknown](int) {
        bool none = true;
        for (int window = 0; window < Windows; ++window)
            none = none && !index.find(unknown);
        return none;
    }));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const MemoryRuntimeFolder runtime;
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

    device->setSilent(false);
    constexpr std::chrono::milliseconds Latency{1};
    const std::optional<ActivationCosts> costs = activationCosts(registry, settings, *device, Latency);
    if (!costs) {
        std::fputs("a profile load into the virtual mouse failed\n", stderr);
        return 1;
    }
    std::printf("profile activation, exchanges of %lld ms: %.3f ms; its two writes alone %.3f ms, the two "
                "flushes alone %.3f ms; ratio %.2f (goal <= 1.10)\n",
                static_cast<long long>(Latency.count()), costs->activation, costs->exchanges, costs->flushes,
                costs->activation / (costs->exchanges + costs->flushes));

    for (const int macros : {0, 10, 32}) {
        for (const int profiles : {1, 6})
            std::printf(
                "one profile renamed, three products with %d full macros and %d profiles each: %.3f ms\n",
                macros, profiles, renameCost(macros, profiles));
    }

    const QStringList machineFolders = DesktopEntryIndex::defaultFolders();
    std::printf("desktop entries loaded, this machine's %lld files: %.3f ms (goal < 50)\n",
                static_cast<long long>(desktopFileCount(machineFolders)), desktopEntryLoad(machineFolders));
    constexpr int SyntheticEntries = 1000;
    const QString entryFolder = dir.filePath(QStringLiteral("applications"));
    if (!writeDesktopEntries(entryFolder, SyntheticEntries)) {
        std::fputs("the desktop entries could not be written\n", stderr);
        return 1;
    }
    std::printf("desktop entries loaded, %d files of 16 KiB: %.3f ms (goal < 50)\n", SyntheticEntries,
                desktopEntryLoad({entryFolder}));
    std::printf("20 windows no entry names, among %d entries: %.3f ms\n", SyntheticEntries,
                desktopEntryFind({entryFolder}));
    return 0;
}
