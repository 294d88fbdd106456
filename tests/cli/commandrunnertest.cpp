#include "cli/commandrunner.h"

#include "cli/deviceenvironment.h"
#include "devicerig.h"
#include "exchangewatch.h"
#include "hid/monotonicclock.h"
#include "sim/simulatedhidaccess.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Qt::StringLiterals::operator""_s;

namespace {

// The connection's initial reads: version, battery, buttons, configuration.
constexpr int InitialReads = 4;

// The program's environment on a bus the test sets up: nothing plugged in, or a cabled mouse that may
// be silent from the start or fall silent once it has been read. A short reply bound lets a silent
// mouse's reads end quickly.
struct Rig {
    enum class Bus { Empty, Mouse, SilentMouse, FallingSilent };

    explicit Rig(Bus bus) {
        auto access =
            std::make_unique<SimulatedHidAccess>(MonotonicClock::system(), SimulatedHidAccess::Grants::All);
        simulated = access.get();
        if (bus != Bus::Empty) {
            SimulatedHidDevice* mouse = access->plug(VirtualMouse::Connection::Cable);
            mouse->setSilent(bus == Bus::SilentMouse);
            if (bus == Bus::FallingSilent) {
                auto frames = std::make_shared<int>(0);
                QObject::connect(mouse, &HidDevice::outputReport, mouse, [mouse, frames] {
                    if (++*frames > InitialReads)
                        mouse->setSilent(true);
                });
            }
        }
        DeviceEnvironment::Options options;
        options.access = std::move(access);
        options.settingsFile = dir.filePath(u"settings.json"_s);
        options.replyBound = DeviceRig::ShortBound;
        environment = std::make_unique<DeviceEnvironment>(std::move(options));
    }

    ~Rig() { QVERIFY(ExchangeWatch(environment->registry(), *simulated).waitUntilSettled()); }

    CommandResult run(const QStringList& arguments) {
        CommandRunner runner(*environment, std::get<Invocation>(Invocation::parse(arguments)));
        return QCoro::waitFor(runner.run());
    }

    QTemporaryDir dir;
    const SimulatedHidAccess* simulated = nullptr;
    std::unique_ptr<DeviceEnvironment> environment;
};

ExitCode exitOf(const CommandResult& result) {
    const auto* failure = std::get_if<CommandFailure>(&result);
    return failure ? failure->code : ExitCode::Done;
}

} // namespace

class CommandRunnerTest : public QObject {
    Q_OBJECT

private slots:
    void silentMouseFailsWhereAnAnswerIsNeeded_data();
    void silentMouseFailsWhereAnAnswerIsNeeded();
    void withoutDeviceNothingRuns();
    void aChangeTheMouseDidNotConfirmIsNotDone_data();
    void aChangeTheMouseDidNotConfirmIsNotDone();
};

void CommandRunnerTest::silentMouseFailsWhereAnAnswerIsNeeded_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<ExitCode>("silent");

    QTest::newRow("info") << QStringList{u"info"_s} << ExitCode::DeviceFailed;
    QTest::newRow("config get") << QStringList{u"config"_s, u"get"_s} << ExitCode::DeviceFailed;
    QTest::newRow("config set") << QStringList{u"config"_s, u"set"_s, u"sleep_light=3"_s}
                                << ExitCode::DeviceFailed;
    QTest::newRow("buttons set") << QStringList{u"buttons"_s, u"set"_s, u"2"_s, u"copy"_s}
                                 << ExitCode::DeviceFailed;
    QTest::newRow("factory reset") << QStringList{u"factory-reset"_s, u"--yes"_s} << ExitCode::DeviceFailed;
    // The stored lists need the mouse only to name the product.
    QTest::newRow("profile create") << QStringList{u"profile"_s, u"create"_s, u"Quiet"_s} << ExitCode::Done;
    QTest::newRow("macro list") << QStringList{u"macro"_s, u"list"_s} << ExitCode::Done;
}

void CommandRunnerTest::silentMouseFailsWhereAnAnswerIsNeeded() {
    QFETCH(QStringList, arguments);
    QFETCH(ExitCode, silent);

    QCOMPARE(exitOf(Rig(Rig::Bus::Mouse).run(arguments)), ExitCode::Done);
    Rig rig(Rig::Bus::SilentMouse);
    const CommandResult result = rig.run(arguments);
    QCOMPARE(exitOf(result), silent);
    if (silent == ExitCode::DeviceFailed)
        QVERIFY(std::get<CommandFailure>(result).message.contains(u"did not answer"_s));
}

void CommandRunnerTest::withoutDeviceNothingRuns() {
    for (const QStringList& arguments :
         {QStringList{u"list"_s}, QStringList{u"info"_s}, QStringList{u"profile"_s, u"list"_s}}) {
        Rig rig(Rig::Bus::Empty);
        const CommandResult result = rig.run(arguments);
        QCOMPARE(exitOf(result), ExitCode::NoDevice);
        QCOMPARE(std::get<CommandFailure>(result).message, u"no KRV512QX mouse or receiver found"_s);
    }
}

void CommandRunnerTest::aChangeTheMouseDidNotConfirmIsNotDone_data() {
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("config set") << QStringList{u"config"_s, u"set"_s, u"sleep_light=3"_s};
    QTest::newRow("buttons set") << QStringList{u"buttons"_s, u"set"_s, u"2"_s, u"copy"_s};
    QTest::newRow("buttons reset") << QStringList{u"buttons"_s, u"reset"_s};
    QTest::newRow("factory reset") << QStringList{u"factory-reset"_s, u"--yes"_s};
    QTest::newRow("macro upload") << QStringList{u"macro"_s, u"upload"_s};
}

void CommandRunnerTest::aChangeTheMouseDidNotConfirmIsNotDone() {
    QFETCH(QStringList, arguments);

    Rig rig(Rig::Bus::FallingSilent);
    const CommandResult result = rig.run(arguments);
    QCOMPARE(exitOf(result), ExitCode::DeviceFailed);
    QVERIFY2(std::get<CommandFailure>(result).message.contains(u"did not confirm"_s),
             qPrintable(std::get<CommandFailure>(result).message));
}

QTEST_GUILESS_MAIN(CommandRunnerTest)
#include "commandrunnertest.moc"
