/*
 * Runs the diagnose command within the test process and checks the JSON, the text and the exit
 * code it gives for a receiver that is closed to the user, open, or locked by another program. Rig
 * joins two fakes: a machine made of folders, which supplies permissions, udev tags and the rule,
 * and a simulated receiver that answers requests. They meet in the receiver's identity, which is
 * written into the facts of the command node. A test first sets up the machine, the session or the
 * settings and then calls run(), so that the facts read during it show the change.
 */
#include "cli/commandrunner.h"
#include "cli/deviceenvironment.h"
#include "devicerig.h"
#include "exchangewatch.h"
#include "fakemachine.h"
#include "hid/linux/grantstore.h"
#include "hid/monotonicclock.h"
#include "session/devicelock.h"
#include "session/runtimefolder.h"
#include "session/settingsstore.h"
#include "sim/simulatedhidaccess.h"

#include <QCoro/QCoroTask>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Qt::StringLiterals::operator""_s;

namespace {

// diagnose on a fake machine whose command node stands for the virtual receiver: the facts come from the
// machine's folders, the firmware and battery from the virtual mouse behind it, through the registry.
struct Rig {
    Rig() {
        machine.plug(2, 0xA8A5, 0, FakeMachine::PointerDescriptor, "2.4G USB DONGLE");
        machine.plug(3, 0xA8A5, 1, FakeMachine::CommandDescriptor, "2.4G USB DONGLE");
        auto access =
            std::make_unique<SimulatedHidAccess>(MonotonicClock::system(), SimulatedHidAccess::Grants::All);
        // The raw pointer is taken before the access moves into the options and on to the
        // environment; it is valid only as long as that owner lives.
        simulated = access.get();
        receiver = access->plug(VirtualMouse::Connection::Receiver);
        DeviceEnvironment::Options options;
        options.access = std::move(access);
        options.settingsFile = dir.filePath(u"settings"_s);
        options.replyBound = DeviceRig::ShortBound;
        // Captures this and reads the user, the session and the folders anew at each call, so a
        // test can change them after the constructor. For the same reason a Rig must stay where it
        // was built.
        options.machine = [this](const QList<HidDeviceEntry>&) {
            const NodeFactsReader reader(machine.roots());
            MachineFacts facts{SystemFacts{user, session, reader.installedRule()}, reader.nodes()};
            // The node is the virtual receiver, as a hidraw node is the device of its syspath.
            for (NodeFacts& node : facts.nodes) {
                // Interface 1 is the command node plugged in as 3 above; the pointer node keeps
                // its own syspath and so is not tied to the receiver.
                if (node.info.interfaceNumber == 1)
                    node.syspath = receiver->sharedIdentity();
            }
            return facts;
        };
        environment = std::make_unique<DeviceEnvironment>(std::move(options));
        const QFileInfo node(machine.path(u"dev/hidraw3"_s));
        // Shifted from the node file's owner and group, so that only the permission bits for
        // others apply: with a file of user 1000, the rig's user is 5000. Mode 0600 then shuts
        // this user out and 0666 lets them in, whoever runs the test.
        user = {node.ownerId() + 4000, node.groupId() + 4000, {}};
    }
    // Lets running exchanges settle while the environment and the simulated mouse still exist.
    ~Rig() { QVERIFY(ExchangeWatch(environment->registry(), *simulated).waitUntilSettled()); }

    // Can be called again on the same rig: each call builds a new runner on the shared
    // environment. waitFor runs the event loop until the coroutine ends, so simulated replies can
    // arrive meanwhile.
    CommandOutput run() {
        CommandRunner runner(*environment, std::get<Invocation>(Invocation::parse({u"diagnose"_s})), {});
        const CommandResult result = QCoro::waitFor(runner.run());
        // QVERIFY expands to a plain return, which a function returning a value cannot hold, so it
        // sits in a lambda. If the check fails, the std::get below throws.
        [&result] { QVERIFY(std::holds_alternative<CommandOutput>(result)); }();
        return std::get<CommandOutput>(result);
    }

    QTemporaryDir dir;
    FakeMachine machine;
    UserIds user;
    LoginSession session{u"3"_s, true, true, false};
    SimulatedHidAccess* simulated = nullptr;
    SimulatedHidDevice* receiver = nullptr;
    // Declared last and so destroyed first, while the machine, the user and the session that its
    // callback reads still exist.
    std::unique_ptr<DeviceEnvironment> environment;
};

// Finds the node by its used flag rather than by position. With none marked it gives an empty
// object, whose values all read as undefined.
QJsonObject commandNode(const CommandOutput& output) {
    for (const QJsonValue& node : output.json.toObject().value(u"nodes"_s).toArray()) {
        if (node.toObject().value(u"used"_s).toBool())
            return node.toObject();
    }
    return {};
}

} // namespace

class DiagnoseCommandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tellsWhatKeepsTheReceiverClosed_data();
    void tellsWhatKeepsTheReceiverClosed();
    void readsAnOpenableReceiverThroughTheSession();
    void namesTheProgramHoldingTheLock();

private:
    QTemporaryDir m_runtime;
};

void DiagnoseCommandTest::initTestCase() {
    // The device locks live here; a folder of the test's own, so that no other program's lock counts.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void DiagnoseCommandTest::tellsWhatKeepsTheReceiverClosed_data() {
    QTest::addColumn<unsigned>("mode");
    QTest::addColumn<bool>("rule");
    QTest::addColumn<QByteArray>("tags");
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("command");

    // All rows keep the node at 0600, closed to the rig's user. What varies is how far the setup
    // got: no rule, a rule but another tag on the node, the uaccess tag but still no access, and
    // the same again in a remote session.
    QTest::newRow("rule missing") << 0600u << false << QByteArray() << false << u"ruleMissing"_s
                                  << UdevRule::installCommand();
    QTest::newRow("rule not applied")
        << 0600u << true << QByteArray("G:seat") << false << u"ruleNotApplied"_s << UdevRule::applyCommand();
    QTest::newRow("ACL missing") << 0600u << true << QByteArray("G:uaccess") << false << u"aclMissing"_s
                                 << QString();
    QTest::newRow("over SSH") << 0600u << true << QByteArray("G:uaccess") << true << u"remoteSession"_s
                              << QString();
}

void DiagnoseCommandTest::tellsWhatKeepsTheReceiverClosed() {
    QFETCH(unsigned, mode);
    QFETCH(bool, rule);
    QFETCH(QByteArray, tags);
    QFETCH(bool, remote);
    QFETCH(QString, problem);
    QFETCH(QString, command);

    Rig rig;
    rig.machine.setMode(3, mode);
    if (rule)
        rig.machine.installRule();
    if (!tags.isEmpty())
        rig.machine.tag(3, tags);
    rig.session.remote = remote;
    const CommandOutput output = rig.run();

    // The node is found, but a receiver that cannot be opened counts as no device.
    QCOMPARE(output.code, ExitCode::NoDevice);
    const QJsonObject node = commandNode(output);
    QCOMPARE(node.value(u"openable"_s).toBool(), false);
    QVERIFY(!node.contains(u"firmware"_s));
    // The closing line of the text sends the user to the first problem, so the order of the list
    // matters and not just its content.
    const QJsonObject first = node.value(u"problems"_s).toArray().first().toObject();
    QCOMPARE(first.value(u"kind"_s).toString(), problem);
    QCOMPARE(first.value(u"command"_s).toString(), command);
    // Told in words, from the English catalogue, not as its keys.
    QVERIFY(!first.value(u"text"_s).toString().startsWith(u"diagnose"_s));
    // Double braces would be left over if a placeholder of the catalogue text had not been filled
    // in.
    QVERIFY(!first.value(u"mend"_s).toString().contains(u"{{"_s));
    QVERIFY(output.text.contains(u"problem: "_s + first.value(u"text"_s).toString()));
    if (!command.isEmpty())
        QVERIFY(output.text.contains(u"      "_s + command + u"\n"_s));
    // Two nodes are plugged in, yet the count says 1: the pointer node is not counted as a device
    // of its own.
    QVERIFY(output.text.endsWith(u"none of 1 device(s) can be used; mend the first problem above, then run "
                                 u"diagnose again\n"_s));
}

void DiagnoseCommandTest::readsAnOpenableReceiverThroughTheSession() {
    Rig rig;
    rig.machine.setMode(3, 0666);
    // Granted as the configurator grants a node: by vendor, product, serial number and interface.
    HidDeviceInfo granted;
    granted.vendorId = 0xA8A5;
    granted.productId = 0x5120;
    granted.serialNumber = u"SN3"_s;
    granted.interfaceNumber = 1;
    const auto key = GrantStore::SettingsKey;
    // The environment's own store, taken by reference: the grant must land where the run will look
    // for it, and before the run begins.
    SettingsStore& settings = rig.environment->settings();
    // This GrantStore is a temporary that serves to write one grant through the two functions;
    // value_or covers a key that is not yet set.
    GrantStore(GrantStore::Persistence{[&settings, key] { return settings.get(key).value_or(QString()); },
                                       [&settings, key](const QString& text) { settings.set(key, text); }})
        .grant(granted);
    const CommandOutput output = rig.run();

    QCOMPARE(output.code, ExitCode::Done);
    const QJsonArray nodes = output.json.toObject().value(u"nodes"_s).toArray();
    // Both nodes are listed. The pointer node comes first, unused, and that alone is not reported
    // as a problem.
    QCOMPARE(nodes.size(), 2);
    QCOMPARE(nodes.at(0).toObject().value(u"used"_s).toBool(), false);
    QCOMPARE(nodes.at(0).toObject().value(u"problems"_s).toArray().size(), 0);
    const QJsonObject node = commandNode(output);
    QCOMPARE(node.value(u"usable"_s).toBool(), true);
    // The machine reports "2.4G USB DONGLE"; the expected name is the shortened form that
    // HidRegistry::normalizeProductName gives such names.
    QCOMPARE(node.value(u"productName"_s).toString(), u"USB DONGLE"_s);
    QCOMPARE(node.value(u"usagePages"_s).toArray(), QJsonArray{u"ff01"_s});
    QCOMPARE(node.value(u"granted"_s).toBool(), true);
    // The virtual mouse's defaults: version digits "101", 80 % and not charging.
    QCOMPARE(node.value(u"firmware"_s).toString(), u"1.0.1"_s);
    QCOMPARE(node.value(u"connection"_s).toString(), u"receiver"_s);
    QCOMPARE(node.value(u"battery"_s).toInt(), 80);
    QCOMPARE(node.value(u"charging"_s).toBool(), false);
    QCOMPARE(node.value(u"problems"_s).toArray().size(), 0);
    QCOMPARE(output.json.toObject().value(u"usable"_s).toInt(), 1);
    QVERIFY(output.text.endsWith(u"1 of 1 device(s) can be used\n"_s));
}

void DiagnoseCommandTest::namesTheProgramHoldingTheLock() {
    Rig rig;
    rig.machine.setMode(3, 0666);
    QProcess holder;
    // The lock has to be held by a second process, since the diagnosis is to name its pid and
    // program. The path is built from the same identity that the rig gives the command node.
    holder.start(QStringLiteral(KRV_DEVICE_LOCK_PROBE),
                 {DeviceLock::pathFor(rig.receiver->sharedIdentity(), RuntimeFolder::path())});
    // The diagnosis may start only once the probe says that it holds the lock; without this wait
    // it could look too early.
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
    // Kept now, as QProcess no longer tells the pid once the process has ended.
    const qint64 pid = holder.processId();
    const CommandOutput output = rig.run();
    holder.kill();
    // Waits for the actual end, so that the second run below does not meet a process that is still
    // going down.
    holder.waitForFinished();

    // A held lock delays changes; it does not keep the receiver from being used.
    QCOMPARE(output.code, ExitCode::Done);
    const QJsonObject node = commandNode(output);
    const QJsonObject lock = node.value(u"lockHolder"_s).toObject();
    QCOMPARE(lock.value(u"pid"_s).toInteger(), pid);
    QCOMPARE(lock.value(u"program"_s).toString(), u"devicelockprobe"_s);
    const QJsonArray problems = node.value(u"problems"_s).toArray();
    QCOMPARE(problems.last().toObject().value(u"kind"_s).toString(), u"lockHeld"_s);
    QVERIFY(problems.last().toObject().value(u"mend"_s).toString().contains(
        u"devicelockprobe (pid %1)"_s.arg(pid)));

    // Its holder gone, the lock is free again.
    const CommandOutput after = rig.run();
    // isNull() is false for a missing key, so the node must carry lockHolder with a null value.
    QVERIFY(commandNode(after).value(u"lockHolder"_s).isNull());
}

QTEST_GUILESS_MAIN(DiagnoseCommandTest)
#include "diagnosecommandtest.moc"
