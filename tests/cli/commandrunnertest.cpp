#include "cli/commandrunner.h"

#include "cli/deviceenvironment.h"
#include "devicerig.h"
#include "exchangewatch.h"
#include "hid/monotonicclock.h"
#include "session/macrostore.h"
#include "session/profilestore.h"
#include "session/rules/profileexportfile.h"
#include "session/settingsstore.h"
#include "sim/simulatedhidaccess.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
            mouse = access->plug(VirtualMouse::Connection::Cable);
            mouse->setSilent(bus == Bus::SilentMouse);
            if (bus == Bus::FallingSilent) {
                auto frames = std::make_shared<int>(0);
                SimulatedHidDevice* falling = mouse;
                QObject::connect(mouse, &HidDevice::outputReport, mouse, [falling, frames] {
                    if (++*frames > InitialReads)
                        falling->setSilent(true);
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
        CommandRunner runner(*environment, std::get<Invocation>(Invocation::parse(arguments)), {});
        return QCoro::waitFor(runner.run());
    }

    // Stores the records' list under the key, as the configurator would have.
    template <typename Record> void store(const QString& key, const QList<Record>& records) {
        QJsonArray list;
        for (const Record& record : records)
            list.append(record.toJson());
        environment->settings().set(key,
                                    QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    }

    QTemporaryDir dir;
    SimulatedHidAccess* simulated = nullptr;
    SimulatedHidDevice* mouse = nullptr;
    std::unique_ptr<DeviceEnvironment> environment;
};

ExitCode exitOf(const CommandResult& result) {
    const auto* failure = std::get_if<CommandFailure>(&result);
    return failure ? failure->code : ExitCode::Done;
}

QString messageOf(const CommandResult& result) {
    const auto* failure = std::get_if<CommandFailure>(&result);
    return failure ? failure->message : QString();
}

} // namespace

class CommandRunnerTest : public QObject {
    Q_OBJECT

private slots:
    void silentMouseFailsWhereAnAnswerIsNeeded_data();
    void silentMouseFailsWhereAnAnswerIsNeeded();
    void withoutDeviceNothingRuns();
    void storedListsNeverOpenTheMouse_data();
    void storedListsNeverOpenTheMouse();
    void storedListsOfAProductNotPluggedIn();
    void profileLinksNameEachProgramOnce();
    void batteryShowsOneLine_data();
    void batteryShowsOneLine();
    void batteryWatchWritesALineAtEveryChange_data();
    void batteryWatchWritesALineAtEveryChange();
    void aChangeTheMouseDidNotConfirmIsNotDone_data();
    void aChangeTheMouseDidNotConfirmIsNotDone();
};

void CommandRunnerTest::silentMouseFailsWhereAnAnswerIsNeeded_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<ExitCode>("silent");

    QTest::newRow("info") << QStringList{u"info"_s} << ExitCode::DeviceFailed;
    QTest::newRow("battery") << QStringList{u"battery"_s} << ExitCode::DeviceFailed;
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
    for (const QStringList& arguments : {QStringList{u"list"_s}, QStringList{u"info"_s}}) {
        Rig rig(Rig::Bus::Empty);
        const CommandResult result = rig.run(arguments);
        QCOMPARE(exitOf(result), ExitCode::NoDevice);
        QCOMPARE(std::get<CommandFailure>(result).message, u"no KRV512QX mouse or receiver found"_s);
    }
}

void CommandRunnerTest::storedListsNeverOpenTheMouse_data() {
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("macro list") << QStringList{u"macro"_s, u"list"_s};
    QTest::newRow("macro show") << QStringList{u"macro"_s, u"show"_s, u"0"_s};
    QTest::newRow("profile list") << QStringList{u"profile"_s, u"list"_s};
    QTest::newRow("profile create") << QStringList{u"profile"_s, u"create"_s, u"Quiet"_s};
    QTest::newRow("profile rename") << QStringList{u"profile"_s, u"rename"_s, u"1"_s, u"Loud"_s};
    QTest::newRow("profile delete") << QStringList{u"profile"_s, u"delete"_s, u"1"_s};
    QTest::newRow("profile link") << QStringList{u"profile"_s, u"link"_s, u"1"_s, u"hl2_linux"_s};
    QTest::newRow("profile unlink") << QStringList{u"profile"_s, u"unlink"_s, u"1"_s};
    QTest::newRow("profile export") << QStringList{u"profile"_s, u"export"_s, u"1"_s, u"%DIR%/out.json"_s};
    QTest::newRow("profile import") << QStringList{u"profile"_s, u"import"_s, u"%DIR%/in.json"_s};
}

void CommandRunnerTest::storedListsNeverOpenTheMouse() {
    QFETCH(QStringList, arguments);

    // A silent mouse would keep every read waiting for its reply bound.
    Rig rig(Rig::Bus::SilentMouse);
    ProfileRecord game = ProfileStore::defaultProfiles().at(0);
    game.name = u"Game"_s;
    game.active = false;
    rig.store(ProfileStore::storageKey(u"KRV512QX"_s), ProfileStore::defaultProfiles() + QList{game});
    rig.store(MacroStore::storageKey(u"KRV512QX"_s), QList{MacroRecord{u"Hello"_s, 0, {}}});
    int reports = 0;
    QObject::connect(rig.mouse, &HidDevice::outputReport, rig.mouse, [&reports] { ++reports; });
    QTemporaryDir files;
    QFile exported(files.filePath(u"in.json"_s));
    QVERIFY(exported.open(QIODevice::WriteOnly));
    exported.write(ProfileExportFile::content(u"KRV512QX"_s, game));
    exported.close();
    arguments.replaceInStrings(u"%DIR%"_s, files.path());

    const CommandResult result = rig.run(arguments);
    QVERIFY2(exitOf(result) == ExitCode::Done, qPrintable(messageOf(result)));
    QCOMPARE(reports, 0);
    QVERIFY(!rig.mouse->isOpened());
}

void CommandRunnerTest::storedListsOfAProductNotPluggedIn() {
    Rig rig(Rig::Bus::Empty);
    const QStringList create{u"profile"_s, u"create"_s, u"Game"_s};

    const CommandResult unnamed = rig.run(create);
    QCOMPARE(exitOf(unnamed), ExitCode::NoDevice);
    QCOMPARE(
        std::get<CommandFailure>(unnamed).message,
        u"no KRV512QX mouse or receiver found; --device NAME names the product whose stored lists to use"_s);

    // A mistyped name must not start lists of its own.
    const CommandResult mistyped = rig.run(QStringList{u"--device"_s, u"KRV512Q"_s} + create);
    QCOMPARE(exitOf(mistyped), ExitCode::NoDevice);
    QCOMPARE(std::get<CommandFailure>(mistyped).message,
             u"no device named \"KRV512Q\" is plugged in and no profiles or macros are stored for it"_s);
    QVERIFY(!rig.environment->settings().get(ProfileStore::storageKey(u"KRV512Q"_s)));

    rig.store(ProfileStore::storageKey(u"KRV512QX"_s), ProfileStore::defaultProfiles());
    QCOMPARE(exitOf(rig.run(QStringList{u"--device"_s, u"KRV512QX"_s} + create)), ExitCode::Done);
    const CommandResult listed =
        rig.run({u"--device"_s, u"KRV512QX"_s, u"--json"_s, u"profile"_s, u"list"_s});
    const QJsonArray profiles = std::get<CommandOutput>(listed).json.toArray();
    QCOMPARE(profiles.size(), 2);
    QCOMPARE(profiles.at(1).toObject().value(u"name"_s).toString(), u"Game"_s);
}

// Links made, refused and taken away from the command line, and shown by the list in both forms.
void CommandRunnerTest::profileLinksNameEachProgramOnce() {
    Rig rig(Rig::Bus::Mouse);
    QCOMPARE(exitOf(rig.run({u"profile"_s, u"create"_s, u"Game"_s})), ExitCode::Done);
    QCOMPARE(exitOf(rig.run({u"profile"_s, u"create"_s, u"Work"_s})), ExitCode::Done);
    QCOMPARE(exitOf(rig.run({u"profile"_s, u"link"_s, u"1"_s, u"hl2_linux"_s})), ExitCode::Done);
    const CommandResult linked = rig.run({u"profile"_s, u"link"_s, u"1"_s, u"Game.exe"_s});
    QCOMPARE(exitOf(linked), ExitCode::Done);
    QVERIFY2(std::get<CommandOutput>(linked).text.contains(u"hl2_linux, Game.exe"_s),
             qPrintable(std::get<CommandOutput>(linked).text));

    const CommandResult taken = rig.run({u"profile"_s, u"link"_s, u"2"_s, u"GAME.EXE"_s});
    QCOMPARE(exitOf(taken), ExitCode::Refused);
    QCOMPARE(messageOf(taken),
             u"GAME.EXE is linked to the profile \"Game\" already; unlink it there first"_s);
    QCOMPARE(exitOf(rig.run({u"profile"_s, u"link"_s, u"2"_s, u""_s})), ExitCode::Refused);
    QCOMPARE(exitOf(rig.run({u"profile"_s, u"link"_s, u"9"_s, u"quake3"_s})), ExitCode::Refused);

    const CommandResult notLinked = rig.run({u"profile"_s, u"unlink"_s, u"2"_s, u"hl2_linux"_s});
    QCOMPARE(exitOf(notLinked), ExitCode::Refused);
    QCOMPARE(messageOf(notLinked), u"profile 2 is not linked to hl2_linux"_s);
    QCOMPARE(exitOf(rig.run({u"profile"_s, u"unlink"_s, u"1"_s, u""_s})), ExitCode::Refused);
    QCOMPARE(exitOf(rig.run({u"profile"_s, u"unlink"_s, u"1"_s, u"game.exe"_s})), ExitCode::Done);
    const CommandResult listed = rig.run({u"--json"_s, u"profile"_s, u"list"_s});
    const QJsonArray profiles = std::get<CommandOutput>(listed).json.toArray();
    QCOMPARE(profiles.at(1).toObject().value(u"links"_s).toArray(), QJsonArray{u"hl2_linux"_s});
    QCOMPARE(profiles.at(2).toObject().value(u"links"_s).toArray(), QJsonArray{});

    QCOMPARE(exitOf(rig.run({u"profile"_s, u"unlink"_s, u"1"_s})), ExitCode::Done);
    const CommandResult unlinked = rig.run({u"--json"_s, u"profile"_s, u"list"_s});
    QCOMPARE(std::get<CommandOutput>(unlinked).json.toArray().at(1).toObject().value(u"links"_s).toArray(),
             QJsonArray{});
}

void CommandRunnerTest::batteryShowsOneLine_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("charging");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("json");

    QTest::newRow("charging") << 85 << true << u"85% charging\n"_s << uR"({"battery":85,"charging":true})"_s;
    QTest::newRow("not charging") << 7 << false << u"7% not charging\n"_s
                                  << uR"({"battery":7,"charging":false})"_s;
    // A receiver whose mouse is switched off answers 0.
    QTest::newRow("no level") << 0 << true << u"unknown\n"_s << uR"({"battery":null,"charging":null})"_s;
}

void CommandRunnerTest::batteryShowsOneLine() {
    QFETCH(int, level);
    QFETCH(bool, charging);
    QFETCH(QString, text);
    QFETCH(QString, json);

    Rig rig(Rig::Bus::Mouse);
    rig.mouse->mouse().setBattery(quint8(level), charging);
    const CommandOutput output = std::get<CommandOutput>(rig.run({u"battery"_s}));
    QCOMPARE(output.render(false), text);
    QCOMPARE(output.render(true), json + u'\n');
}

void CommandRunnerTest::batteryWatchWritesALineAtEveryChange_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("text") << QStringList{u"battery"_s, u"--watch"_s}
                          << QStringList{u"80% not charging\n"_s, u"85% charging\n"_s,
                                         u"85% not charging\n"_s, u"unknown\n"_s,
                                         u"20% not charging\n"_s, u"disconnected\n"_s};
    QTest::newRow("json") << QStringList{u"--json"_s, u"battery"_s, u"--watch"_s}
                          << QStringList{uR"({"battery":80,"charging":false})"_s + u'\n',
                                         uR"({"battery":85,"charging":true})"_s + u'\n',
                                         uR"({"battery":85,"charging":false})"_s + u'\n',
                                         uR"({"battery":null,"charging":null})"_s + u'\n',
                                         uR"({"battery":20,"charging":false})"_s + u'\n',
                                         uR"({"battery":null,"charging":null,"disconnected":true})"_s +
                                             u'\n'};
}

void CommandRunnerTest::batteryWatchWritesALineAtEveryChange() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, lines);

    Rig rig(Rig::Bus::Mouse);
    QStringList written;
    CommandRunner runner(*rig.environment, std::get<Invocation>(Invocation::parse(arguments)),
                         [&written](const QString& line) { written.append(line); });
    QCoro::Task<CommandResult> watching = runner.run();
    QTRY_COMPARE(written.size(), 1);

    SimulatedHidDevice& mouse = *rig.mouse;
    mouse.reportBattery(80, false); // as read: nothing to write
    mouse.reportBattery(85, true);  // both change in one report: one line
    QTRY_COMPARE(written.size(), 2);
    mouse.reportBattery(85, false);
    QTRY_COMPARE(written.size(), 3);
    mouse.reportBattery(0, false); // the mouse switched off behind its receiver
    QTRY_COMPARE(written.size(), 4);
    mouse.reportBattery(0, true); // still no level: the line reads the same
    mouse.reportBattery(20, false);
    QTRY_COMPARE(written.size(), 5);
    rig.simulated->unplug(rig.mouse);
    const CommandResult result = QCoro::waitFor(std::move(watching));

    QCOMPARE(written, lines);
    QCOMPARE(exitOf(result), ExitCode::DeviceFailed);
    QCOMPARE(std::get<CommandFailure>(result).message, u"the device went away; is it still plugged in?"_s);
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
