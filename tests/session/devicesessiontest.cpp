/*
 * Drives a DeviceSession against a simulated mouse and compares, after an action, the frames the
 * mouse received, the records the session shows and the profile it keeps. Rig supplies the
 * devices, settings and session: plug() attaches a mouse and records its incoming reports in
 * `sent`, and connect() runs the session's coroutine to its end. A mouse has to be plugged, and
 * its memory prepared, before the connect that is to read it. Tests clear `sent` before a step
 * whose frames they count. Where a second program or window matters, a further DeviceSession or
 * ProfileStore works on the same rig.
 */
#include "session/device/devicesession.h"

#include "devicerig.h"
#include "heldconfiguration.h"
#include "hid/hidregistry.h"
#include "outcomebrief.h"
#include "profilenames.h"
#include "protocol/buttonblock.h"
#include "protocol/commandframe.h"
#include "protocol/macromemoryimage.h"
#include "protocol/modeldescriptionloader.h"
#include "protocol/modeltable.h"
#include "protocol/mouseprotocol.h"
#include "session/macrostore.h"
#include "session/profileactions.h"
#include "session/profilestore.h"
#include "session/rules/editrefusal.h"
#include "session/rules/profileexportfile.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using Qt::StringLiterals::operator""_s;
using Connection = VirtualMouse::Connection;

namespace {

// Besides being the name the cabled mouse reports, this finds the model in ModelTable and is the
// key under which the tests open the profile and macro stores.
const QString Cable = u"KRV512QX"_s;
const QString Receiver = u"USB DONGLE"_s;

// One output report as the mouse receives it: the report id, then the command byte.
struct Sent {
    quint8 reportId = 0;
    QByteArray data;
    // An empty report counts as command 0 instead of being read past its end.
    quint8 command() const { return data.isEmpty() ? 0 : quint8(data.at(0)); }
};

// Keeps the order and the repeats, so comparing the result with an expected list also catches a
// frame too many; the payloads are left out and need their own check.
QList<quint8> commandsOf(const QList<Sent>& sent) {
    QList<quint8> commands;
    for (const Sent& frame : sent)
        commands << frame.command();
    return commands;
}

// The program's transport and a session that names buttons in English. Silent cases wait a short bound for
// each reply, so that they end quickly; the others keep the program's bound, so that a busy test machine
// never turns an answer into silence.
struct Rig : DeviceRig {
    // The base class is built first, so the registry and settings exist by the time newSession()
    // is called.
    explicit Rig(std::chrono::milliseconds replyBound = HidRegistry::DefaultReplyBound)
        : DeviceRig(replyBound), session(newSession()) {}

    SimulatedHidDevice* plug(Connection connection) {
        SimulatedHidDevice* device = access.plug(connection);
        // `recording` is the connection's context object: once it is destroyed, Qt drops the
        // connection and the lambda can no longer append to `sent`.
        QObject::connect(device, &HidDevice::outputReport, &recording,
                         [this](quint8 reportId, const QByteArray& data) {
                             sent << Sent{reportId, data};
                         });
        return device;
    }

    // Hands on the session's task without waiting for it. A QCoro task starts running when it is
    // called, so a test can act while the connect is still at work and wait for the result later.
    QCoro::Task<bool> connecting(const QString& productName = {}) {
        return session->connectMouse({HidRegistry::CommandInterface}, productName);
    }

    // Runs the event loop until the connect has ended, so the initial reads are over, answered or
    // not, when this returns.
    bool connect(const QString& productName = {}) { return QCoro::waitFor(connecting(productName)); }

    // The model's factory buttons as the session holds them before any read.
    static DefaultConfig model() {
        // Loads the description afresh on each call, so a test that changes its copy does not
        // affect another. If the load gives anything but a description, std::get throws and the
        // test fails there.
        const auto description = ModelDescriptionLoader::load(ModelTable::findModel(Cable));
        const auto& loaded = std::get<ModelDescription>(description);
        return {loaded.keysLayout, loaded.defaultProfile.mouseKeys, loaded.defaultProfile.defaultConfig,
                loaded.dpi, loaded.dpiConfig};
    }

    // Writes buttons into the mouse through a protocol object of its own, as another program would.
    void writeButtons(const QList<MouseKey>& keys) {
        // Takes the first device listed, so exactly one should be plugged; with none, first() has
        // nothing to return.
        const QList<HidDeviceEntry> entries = QCoro::waitFor(registry.devices());
        MouseProtocol writer(CommandQueue(registry, entries.first().address));
        QCoro::waitFor(writer.setMouseKeys(keys));
        // The frames of this write must not be counted as the session's. Whatever was recorded
        // earlier goes too, so call this before the step under test.
        sent.clear();
    }

    // A cabled mouse whose buttons 2 and 3 no longer do their factory functions, connected.
    bool connectWithTwoButtonsChanged();

    // Looked up by the session's own index at the moment of the call, so the answer follows when
    // the current profile moves in the list. It is a copy and does not change with later edits.
    ProfileRecord currentProfile() const {
        return session->profile()->profiles().at(session->profileIndex());
    }

    std::unique_ptr<DeviceSession> session;
    QList<Sent> sent;
    // Goes before the list: frames the bus still sends while the rig settles are not recorded.
    QObject recording;
};

// A macro of the given type that presses a key `presses` times: as many events in the mouse's memory.
MacroRecord pressing(const QString& name, int type, int presses) {
    MacroRecord macro{name, type, {}};
    // The ids are the positions as text: three presses give "0", "1" and "2". Only keydown actions
    // are added, one per press, which keeps the event count equal to `presses`.
    for (int i = 0; i < presses; ++i)
        macro.actions << MacroAction{QString::number(i), MacroAction::Key, u"KeyA"_s, u"keydown"_s, 0};
    return macro;
}

// Works on its own copy of the key, so the list element passed in stays as it was and can still
// serve as the expected value.
MouseKey withFunction(MouseKey key, const ButtonFunction& function) {
    key.setFunction(function);
    return key;
}

// The buttons are written before the connect, so the session learns of them by its initial read.
// The two functions differ from each other, which lets a test reset button 3 and see that button 2
// still holds {16, 0, 4, 0}. The reads stay in `sent` afterwards.
bool Rig::connectWithTwoButtonsChanged() {
    plug(Connection::Cable);
    QList<MouseKey> changed = model().keys;
    changed[2] = withFunction(changed.at(2), {16, 0, 4, 0});
    changed[3] = withFunction(changed.at(3), {16, 0, 5, 0});
    writeButtons(changed);
    return connect();
}

// What one connect sends, in order. Tests compare the whole list, so a read that is repeated,
// dropped or moved fails them.
const QList<quint8> InitialReadCommands{CommandFrame::Version, CommandFrame::Battery,
                                        CommandFrame::ReadButtons, CommandFrame::ReadConfiguration};

} // namespace

// Qt Test calls the private slots in the order they are declared, and runs a slot once per row of
// the _data slot of the same name. The tests that need a mouse build their own Rig, so no settings
// or frames pass from one test to the next.
class DeviceSessionTest : public QObject {
    Q_OBJECT

private slots:
    void connectReadsTheMouseInOrderAndListens();
    void choosesTheDevice_data();
    void choosesTheDevice();
    void aSilentMouseLeavesTheDefaults();
    void aMissingBatteryReportDoesNotStopTheReads();
    void macroType4FollowsTheFirmware_data();
    void macroType4FollowsTheFirmware();
    void buttonsReadFromTheMouseAreNamed();
    void blankBlocksGiveTheDefaultsAndAreStored();
    void readingsGoIntoTheProfileTheUserLastActivated();
    void notificationsKeepTheFieldsCurrent();
    void editsGoToTheSessionTheProfileAndTheMouse();
    void changesMadeElsewhereMeanwhileAreKept();
    void twoSessionsWritingAtOnceLoseNoUpdate();
    void resetsSendTheirFramesAndStoreTheFactoryValues();
    void buttonWritesASilentMouseDoesNotTakeAreUndone();
    void aStoredProfileIsSentButtonsFirst();
    void theMouseLevelIsFollowedExceptWhileAProfileLoads();
    void deletingAMacroKeepsButtonsOnTheirMacros();
    void savingMacrosUploadsTheListAndRefreshesTheirButtons();
    void activatingAndDeletingProfiles();
    void aProfileActivatedElsewhereBecomesTheCurrentOne();
    void creatingAndImportingDecideOnTheStoredList();
    void aReconnectWhileReadingEndsWithTheLaterConnection();
    void aSessionDestroyedWhileConnectingTouchesNothing();
    void disconnectSendsNothing();
    void buttonsRestoredWhileTheMouseIsAwayAreKeptInTheProfile();
    void comparesVersions_data();
    void comparesVersions();
};

// Follows one connect through all the places its readings go: the state, the layout, the shown
// records, the current profile and the stores' product names. After that the mouse reports on its
// own, which shows that the session still listens once the reads are over.
void DeviceSessionTest::connectReadsTheMouseInOrderAndListens() {
    Rig rig;
    SimulatedHidDevice* device = rig.plug(Connection::Cable);
    device->mouse().setBattery(64, true);
    // The spies have to be set before the connect, because the signals they count are sent during
    // it.
    QSignalSpy keysChanged(&rig.session->shown(), &ShownRecords::keysChanged);
    QSignalSpy replaced(&rig.session->shown(), &ShownRecords::configReplaced);

    QVERIFY(rig.connect());

    QCOMPARE(commandsOf(rig.sent), InitialReadCommands);
    DeviceSession& session = *rig.session;
    QVERIFY(session.connection().isOpen());
    QCOMPARE(session.state().deviceName(), Cable);
    QCOMPARE(session.state().deviceId(), Cable);
    QCOMPARE(session.state().connection(), ConnectionKind::Cable);
    QCOMPARE(session.state().deviceVersion(), u"1.0.1"_s);
    QCOMPARE(session.state().dongleVersion(), u"1.0.1"_s);
    QVERIFY(!session.state().hasMacroType4());
    QCOMPARE(session.state().battery(), 64);
    QCOMPARE(session.state().chargeFlag(), 1);
    QCOMPARE(session.state().initialReads(), (InitialReads{true, true, true, true}));

    const DefaultConfig model = Rig::model();
    QCOMPARE(session.layout().keysLayout(), model.keysLayout);
    QCOMPARE(session.layout().dpiLevels(), model.dpi);
    QCOMPARE(session.layout().dpiRange(), model.dpiConfig);
    // Comparing the sizes first keeps at(i) in range on the shown list in the loop below.
    QCOMPARE(session.shown().keys().size(), model.keys.size());
    for (qsizetype i = 0; i < model.keys.size(); ++i)
        QCOMPARE(session.shown().keys().at(i).function(), model.keys.at(i).function());
    QVERIFY(keysChanged.count() >= 1);

    QVERIFY(session.shown().config());
    const MouseConfig& config = *session.shown().config();
    QCOMPARE(session.state().reportedDpiLevel(), config.dpi_index);
    QCOMPARE(session.state().reportedPollingRate(), config.report_rate);
    QVERIFY(!replaced.isEmpty());

    QCOMPARE(session.profileIndex(), 0);
    QCOMPARE(rig.currentProfile().mouseKeys, session.shown().keys());
    QCOMPARE(rig.currentProfile().defaultConfig, config);
    QCOMPARE(session.profile()->productName(), Cable);
    QCOMPARE(session.macro()->productName(), Cable);

    // It listens to what the mouse reports of its own accord.
    const int nextLevel = (config.dpi_index + 1) % config.dpi_count;
    device->reportBattery(50, false);
    device->reportLinkStatus(2);
    device->pressDpiButton();
    // Waits for the last of the three reports. They arrive in order, so the battery and link
    // values can then be compared without waiting.
    QTRY_COMPARE(session.state().reportedDpiLevel(), nextLevel);
    QCOMPARE(session.state().battery(), 50);
    QCOMPARE(session.state().chargeFlag(), 0);
    QCOMPARE(session.state().mouseStatus(), 2);
}

// The rule in these rows: a lone mouse is taken whatever name is asked for, while among several
// the name decides, and a name that none has chooses nothing.
void DeviceSessionTest::choosesTheDevice_data() {
    QTest::addColumn<QList<Connection>>("plugged");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("connected"); // empty: none chosen

    // The receiver is plugged first, so the first row's choice of the cabled mouse cannot come
    // from the order of plugging.
    const QList<Connection> both{Connection::Receiver, Connection::Cable};
    QTest::newRow("two, no name: the lower vendor id") << both << QString() << Cable;
    QTest::newRow("two, the receiver's name") << both << Receiver << Receiver;
    QTest::newRow("two, a name neither has") << both << u"Other"_s << QString();
    QTest::newRow("one, another name: taken all the same")
        << QList<Connection>{Connection::Receiver} << Cable << Receiver;
    QTest::newRow("none") << QList<Connection>{} << QString() << QString();
}

void DeviceSessionTest::choosesTheDevice() {
    QFETCH(QList<Connection>, plugged);
    QFETCH(QString, asked);
    QFETCH(QString, connected);
    Rig rig;
    for (Connection connection : plugged)
        rig.plug(connection);

    // One expected name decides all the checks: when it is empty, connect() returns false, the
    // device name stays empty, there is no protocol object and no report has gone out.
    QCOMPARE(rig.connect(asked), !connected.isEmpty());

    QCOMPARE(rig.session->connection().isOpen(), !connected.isEmpty());
    QCOMPARE(rig.session->state().deviceName(), connected);
    QCOMPARE(rig.session->connection().mouse() != nullptr, !connected.isEmpty());
    if (connected.isEmpty())
        QVERIFY(rig.sent.isEmpty());
}

// A mouse that answers nothing still counts as connected. The session then shows the model's
// factory buttons but no configuration, and writes nothing to the settings.
void DeviceSessionTest::aSilentMouseLeavesTheDefaults() {
    Rig rig(DeviceRig::ShortBound);
    rig.plug(Connection::Cable)->setSilent(true);

    QVERIFY(rig.connect());

    // Each read asked once and left to its bound, so the whole connect takes four bounds at most.
    QCOMPARE(commandsOf(rig.sent), InitialReadCommands);
    const DeviceSession& session = *rig.session;
    // A default InitialReads has no read marked as done.
    QCOMPARE(session.state().initialReads(), InitialReads{});
    // The version stays at 0.0.0, which compares as older than 2.0.0, so macro type 4 stays off.
    QCOMPARE(session.state().deviceVersion(), u"0.0.0"_s);
    QVERIFY(!session.state().hasMacroType4());
    QCOMPARE(session.state().battery(), 0);
    QCOMPARE(session.shown().keys(), Rig::model().keys);
    QCOMPARE(session.shown().config(), std::nullopt);
    // Nothing was read, so the profile keeps what it held.
    QCOMPARE(rig.currentProfile(), ProfileStore::defaultProfiles().first());
    // No entry under the mouse's key means the profile list was not even saved with its defaults.
    QCOMPARE(rig.settings.get(ProfileStore::storageKey(Cable)), std::nullopt);
}

// Only the battery command goes unanswered. The two reads after it must still be sent and used, so
// one missing reply costs one flag and not the whole connect.
void DeviceSessionTest::aMissingBatteryReportDoesNotStopTheReads() {
    Rig rig(DeviceRig::ShortBound);
    rig.plug(Connection::Receiver)->setUnanswered(CommandFrame::Battery, true);

    QVERIFY(rig.connect());

    QCOMPARE(commandsOf(rig.sent), InitialReadCommands);
    // The one false flag is the battery's; its level stays at 0.
    QCOMPARE(rig.session->state().initialReads(), (InitialReads{true, false, true, true}));
    QCOMPARE(rig.session->state().battery(), 0);
    QCOMPARE(rig.session->state().connection(), ConnectionKind::Receiver);
    QVERIFY(rig.session->shown().config());
}

// The three digits become the three pieces of the version, "199" giving 1.9.9. The rows lie on
// both sides of the limit and on it: 2.0.0 itself already has type 4.
void DeviceSessionTest::macroType4FollowsTheFirmware_data() {
    QTest::addColumn<QByteArray>("digits");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("type4");
    QTest::newRow("1.9.9") << QByteArray("199") << u"1.9.9"_s << false;
    QTest::newRow("2.0.0") << QByteArray("200") << u"2.0.0"_s << true;
    QTest::newRow("2.1.0") << QByteArray("210") << u"2.1.0"_s << true;
}

void DeviceSessionTest::macroType4FollowsTheFirmware() {
    QFETCH(QByteArray, digits);
    QFETCH(QString, version);
    QFETCH(bool, type4);
    Rig rig;
    // The firmware digits are given to the virtual mouse's constructor, so the whole mouse is
    // replaced, and before the connect that reads its version.
    rig.plug(Connection::Cable)->mouse() = VirtualMouse(Connection::Cable, digits);

    QVERIFY(rig.connect());

    QCOMPARE(rig.session->state().deviceVersion(), version);
    QCOMPARE(rig.session->state().hasMacroType4(), type4);
}

// Covers three ways of naming a button read from the mouse: a function that is in no list, a macro
// in the stored list, and a macro number beyond that list.
void DeviceSessionTest::buttonsReadFromTheMouseAreNamed() {
    Rig rig;
    rig.plug(Connection::Cable);
    MacroStore stored(rig.settings);
    // The macros are stored before the connect, because the session names the buttons from the
    // list while it reads them.
    stored.initMacro(Cable);
    QVERIFY(stored.createMacro(u"First"_s));
    QVERIFY(stored.createMacro(u"Second"_s));
    QList<MouseKey> keys = Rig::model().keys;
    // In a function starting with 112 the second byte is the macro's place counted from 0. With
    // First and Second stored, 1 finds "Second", while 2 is past the end and is shown as number 3.
    keys[3] = withFunction(keys.at(3), {112, 1, 0, 0});
    keys[4] = withFunction(keys.at(4), {112, 2, 0, 0});
    keys[2] = withFunction(keys.at(2), {33, 170, 0, 0});
    rig.writeButtons(keys);

    QVERIFY(rig.connect());

    const QList<MouseKey>& named = rig.session->shown().keys();
    // A function no list holds is named in words with its bytes.
    QCOMPARE(named.at(2).keyName, rig.language.t(u"unknownFunction"_s).arg(u"33/170/0/0"_s));
    // The comparison above would also hold if the translated text had no place for the bytes,
    // since both sides would then lack them. This makes sure they are there.
    QVERIFY(named.at(2).keyName.contains(u"33/170/0/0"_s));
    QCOMPARE(named.at(3).keyName, u"Second"_s);
    QCOMPARE(named.at(3).function(), (ButtonFunction{112, 1, 0, 0}));
    // Beyond the list: the macro's number, counted from 1.
    QCOMPARE(named.at(4).keyName, rig.language.t(u"530"_s) + u"3"_s);
    // Naming replaces only the name: the key keeps the index and language entry of its place in
    // the model.
    QCOMPARE(named.at(4).index, Rig::model().keys.at(4).index);
    QCOMPARE(named.at(4).lang, Rig::model().keys.at(4).lang);
}

// An erased mouse does answer, unlike a silent one. Its blank blocks are taken as a reading, so
// the defaults for them go into the shown records and into the current profile.
void DeviceSessionTest::blankBlocksGiveTheDefaultsAndAreStored() {
    Rig rig;
    rig.plug(Connection::Cable)->mouse().eraseSettings();

    QVERIFY(rig.connect());

    QCOMPARE(rig.session->shown().keys(), Rig::model().keys);
    // The configuration comes from blankBlockDefaults() and not from the model's own default
    // configuration, while the buttons do come from the model.
    QCOMPARE(rig.session->shown().config(), MouseConfig::blankBlockDefaults());
    QCOMPARE(rig.currentProfile().mouseKeys, Rig::model().keys);
    QCOMPARE(rig.currentProfile().defaultConfig, MouseConfig::blankBlockDefaults());
}

// The second profile is made active before the connect, so the readings must land at index 1 and
// leave the profile at index 0 alone.
void DeviceSessionTest::readingsGoIntoTheProfileTheUserLastActivated() {
    Rig rig;
    rig.plug(Connection::Cable);
    ProfileStore stored(rig.settings);
    stored.initProfiles(Cable);
    QVERIFY(stored.createProfile(u"Game"_s, 0));
    QVERIFY(stored.activeProfile(stored.refAt(1)));

    QVERIFY(rig.connect());

    QCOMPARE(rig.session->profileIndex(), 1);
    const QList<ProfileRecord> profiles = rig.session->profile()->profiles();
    QCOMPARE(profiles.at(1).defaultConfig, *rig.session->shown().config());
    ProfileRecord untouched = ProfileStore::defaultProfiles().first();
    // Activating the other profile took the mark from this one. That is the only difference from
    // the default record allowed here.
    untouched.active = false;
    QCOMPARE(profiles.at(0), untouched);
}

void DeviceSessionTest::notificationsKeepTheFieldsCurrent() {
    Rig rig;
    SimulatedHidDevice* device = rig.plug(Connection::Receiver);
    QVERIFY(rig.connect());
    // Kept before the press, so the expected level is counted from the old one.
    const int level = rig.session->state().reportedDpiLevel();

    device->pressDpiButton();
    QTRY_COMPARE(rig.session->state().reportedDpiLevel(),
                 (level + 1) % rig.session->shown().config()->dpi_count);
    device->reportBattery(35, true);
    QTRY_COMPARE(rig.session->state().battery(), 35);
    // The charge flag comes with the same battery report, so it needs no wait of its own.
    QCOMPARE(rig.session->state().chargeFlag(), 1);
    device->reportLinkStatus(2);
    QTRY_COMPARE(rig.session->state().mouseStatus(), 2);
    device->reportMatch();
    // Reports arrive in order: once the next one is in, the match has been handled.
    device->reportBattery(36, true);
    QTRY_COMPARE(rig.session->state().battery(), 36);
    // The match report must not alter the link status set earlier by reportLinkStatus(2).
    QCOMPARE(rig.session->state().mouseStatus(), 2);
}

// An edit has to reach the shown records, the current profile and the mouse. The second half
// repeats both kinds of edit after a disconnect, where they part: a configuration is refused,
// while buttons are kept in the profile.
void DeviceSessionTest::editsGoToTheSessionTheProfileAndTheMouse() {
    Rig rig;
    rig.plug(Connection::Cable);
    QVERIFY(rig.connect());
    rig.sent.clear();
    MouseConfig config = *rig.session->shown().config();
    config.dpi3_value = 4000;
    QList<MouseKey> keys = rig.session->shown().keys();
    keys[1] = withFunction(keys.at(1), {16, 0, 7, 0});

    QVERIFY(isKept(QCoro::waitFor(rig.session->writer().writeConfig(config))));
    QVERIFY(isKept(QCoro::waitFor(rig.session->writer().writeKeys(keys))));

    QCOMPARE(rig.session->shown().config(), config);
    QCOMPARE(rig.currentProfile().defaultConfig, config);
    QCOMPARE(rig.session->shown().keys(), keys);
    QCOMPARE(rig.currentProfile().mouseKeys, keys);
    // Each write reads its block first, so that a change made elsewhere meanwhile is not overwritten.
    const QList<quint8> writes{CommandFrame::ReadConfiguration, CommandFrame::WriteConfiguration,
                               CommandFrame::ReadButtons, CommandFrame::WriteButtons};
    QTRY_COMPARE(commandsOf(rig.sent), writes);

    rig.session->disconnectMouse();
    MouseConfig unsent = config;
    unsent.dpi3_value = 5000;
    // A configuration edit that cannot reach the mouse leaves no trace: the shown record and the
    // profile keep 4000 for dpi3_value and never take 5000.
    QVERIFY(!isKept(QCoro::waitFor(rig.session->writer().writeConfig(unsent))));
    QCOMPARE(rig.session->shown().config(), config);
    QCOMPARE(rig.currentProfile().defaultConfig, config);
    // Buttons assigned while the mouse is away are kept in the profile all the same; nothing is sent.
    QList<MouseKey> offline = keys;
    offline[2] = withFunction(keys.at(2), {16, 0, 9, 0});
    QCOMPARE(QCoro::waitFor(rig.session->writer().writeKeys(offline)), EditLanding::ProfileOnly);
    QCOMPARE(rig.session->shown().keys(), offline);
    QCOMPARE(rig.currentProfile().mouseKeys, offline);
    // Compared only after the rig has settled, so a frame sent late would still show up in the
    // list.
    QVERIFY(rig.settle());
    QCOMPARE(commandsOf(rig.sent), writes);
}

// The session holds an old reading while another program changes button 3. Writing the session's
// list must send only its own change, button 1, and take the other's from the mouse.
void DeviceSessionTest::changesMadeElsewhereMeanwhileAreKept() {
    Rig rig;
    rig.plug(Connection::Cable);
    QVERIFY(rig.connect());
    const QList<MouseKey> read = rig.session->shown().keys();
    QList<MouseKey> elsewhere = read;
    elsewhere[3] = withFunction(read.at(3), {16, 0, 9, 0});
    rig.writeButtons(elsewhere);

    // Built from the old reading, so its button 3 is out of date. Written whole, this list would
    // put the old function back over {16, 0, 9, 0}.
    QList<MouseKey> ours = read;
    ours[1] = withFunction(read.at(1), {16, 0, 7, 0});
    QVERIFY(isKept(QCoro::waitFor(rig.session->writer().writeKeys(ours))));

    const QList<MouseKey> shown = rig.session->shown().keys();
    QCOMPARE(shown.at(1).function(), ours.at(1).function());
    QCOMPARE(shown.at(3).function(), elsewhere.at(3).function());
    QCOMPARE(rig.currentProfile().mouseKeys, shown);

    // A session with no earlier reading shows what the mouse itself holds, independently of what
    // the first one believes it wrote.
    const std::unique_ptr<DeviceSession> reader(rig.newSession());
    QVERIFY(QCoro::waitFor(reader->connectMouse({HidRegistry::CommandInterface})));
    QCOMPARE(functionsOf(reader->shown().keys()), functionsOf(shown));
}

// Two sessions change different parts of the same two blocks at the same time, and all four
// changes must be there at the end.
void DeviceSessionTest::twoSessionsWritingAtOnceLoseNoUpdate() {
    Rig rig;
    rig.plug(Connection::Cable);
    QVERIFY(rig.connect());
    const std::unique_ptr<DeviceSession> other(rig.newSession());
    QVERIFY(QCoro::waitFor(other->connectMouse({HidRegistry::CommandInterface})));

    // Each side edits a field the other leaves alone. A configuration is written as one block, so
    // if both had read before either wrote, the later write would bring back the old dpi2_value or
    // the old report_rate.
    MouseConfig ours = *rig.session->shown().config();
    ours.dpi2_value = 2000;
    MouseConfig theirs = *other->shown().config();
    theirs.report_rate = 1;
    QList<MouseKey> ourKeys = rig.session->shown().keys();
    ourKeys[1] = withFunction(ourKeys.at(1), {16, 0, 7, 0});
    QList<MouseKey> theirKeys = other->shown().keys();
    theirKeys[3] = withFunction(theirKeys.at(3), {16, 0, 9, 0});
    // Started together, so that each read-modify-write would meet the other's half way without the lock.
    QCoro::Task<EditLanding> ourConfig = rig.session->writer().writeConfig(ours);
    QCoro::Task<EditLanding> theirConfig = other->writer().writeConfig(theirs);
    QCoro::Task<EditLanding> ourButtons = rig.session->writer().writeKeys(ourKeys);
    QCoro::Task<EditLanding> theirButtons = other->writer().writeKeys(theirKeys);
    // The tasks are already running; waiting for them one after another only collects their
    // results.
    QVERIFY(isKept(QCoro::waitFor(std::move(ourConfig))));
    QVERIFY(isKept(QCoro::waitFor(std::move(theirConfig))));
    QVERIFY(isKept(QCoro::waitFor(std::move(ourButtons))));
    QVERIFY(isKept(QCoro::waitFor(std::move(theirButtons))));

    // Read through a third session, because each of the two writers might show its own change
    // without the mouse holding it.
    const std::unique_ptr<DeviceSession> reader(rig.newSession());
    QVERIFY(QCoro::waitFor(reader->connectMouse({HidRegistry::CommandInterface})));
    QCOMPARE(reader->shown().config()->dpi2_value, 2000);
    QCOMPARE(reader->shown().config()->report_rate, 1);
    QCOMPARE(reader->shown().keys().at(1).function(), ourKeys.at(1).function());
    QCOMPARE(reader->shown().keys().at(3).function(), theirKeys.at(3).function());
}

// Goes through the three resets from the narrowest to the widest: one button, all buttons, then
// buttons and configuration together. Each has its own frames and must also bring the shown
// records and the profile back to the factory values.
void DeviceSessionTest::resetsSendTheirFramesAndStoreTheFactoryValues() {
    Rig rig;
    const DefaultConfig model = Rig::model();
    QVERIFY(rig.connectWithTwoButtonsChanged());
    rig.sent.clear();

    QVERIFY(isKept(QCoro::waitFor(rig.session->factoryReset().resetSingleKey(3))));
    QCOMPARE(rig.session->shown().keys().at(3).function(), model.keys.at(3).function());
    QCOMPARE(rig.session->shown().keys().at(3).keyName, model.keys.at(3).keyName);
    // Button 2 keeps its changed function. The reset of a single button reads the block and writes
    // it back with one entry altered, so the others go through as they were.
    QCOMPARE(rig.session->shown().keys().at(2).function(), (ButtonFunction{16, 0, 4, 0}));
    QCOMPARE(rig.currentProfile().mouseKeys, rig.session->shown().keys());
    QCOMPARE(commandsOf(rig.sent), (QList<quint8>{CommandFrame::ReadButtons, CommandFrame::WriteButtons}));
    // Keys are counted from 0, so the size of the list is the first index without a button, and
    // the reset is refused.
    QVERIFY(!isKept(QCoro::waitFor(rig.session->factoryReset().resetSingleKey(model.keys.size()))));

    rig.sent.clear();
    QVERIFY(isKept(QCoro::waitFor(rig.session->factoryReset().resetAllMouseKeys())));
    QCOMPARE(rig.session->shown().keys(), model.keys);
    QCOMPARE(rig.currentProfile().mouseKeys, model.keys);
    // One frame and no read before it: when all buttons are replaced there is nothing in the old
    // block to keep.
    QCOMPARE(rig.sent.size(), 1);
    QCOMPARE(rig.sent.first().data, ButtonBlock::resetFrame().reportData());

    MouseConfig edited = *rig.session->shown().config();
    edited.dpi2_value = 4000;
    edited.sleep_light = 0;
    // Written through the protocol object, past the session's writer, so the mouse really holds
    // values other than the factory ones when the restore begins.
    QCoro::waitFor(rig.session->connection().mouse()->setMouseConfigData(edited));
    QSignalSpy replaced(&rig.session->shown(), &ShownRecords::configReplaced);
    // Drops what the direct write sent, so the list below holds the restore alone.
    rig.sent.clear();

    QVERIFY(isKept(QCoro::waitFor(rig.session->factoryReset().restoreFactorySettings())));
    QCOMPARE(commandsOf(rig.sent),
             (QList<quint8>{CommandFrame::WriteConfiguration, CommandFrame::WriteButtons}));
    QCOMPARE(rig.sent.at(1).data, ButtonBlock::resetFrame().reportData());
    MouseConfig factory = model.config;
    // The expected record is the model's configuration with one change: the restore sets dpi_flag
    // to the number of levels.
    factory.dpi_flag = factory.dpi_count;
    // Fixed numbers, because the record compared below comes from the same model description as
    // the restored one; a change in that description would otherwise pass unseen.
    QCOMPARE(factory.dpi_index, 1);
    QCOMPARE((QList<int>{factory.dpi1_value, factory.dpi2_value, factory.dpi3_value, factory.dpi4_value,
                         factory.dpi5_value, factory.dpi6_value}),
             (QList<int>{800, 1200, 1600, 3200, 6400, 12000}));
    QCOMPARE(rig.session->shown().config(), factory);
    // One restore announces one replacement, so views that listen redraw once.
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(rig.currentProfile().defaultConfig, factory);
    QCOMPARE(rig.session->layout().dpiLevels(), model.dpi);
    QCOMPARE(rig.session->layout().dpiRange(), model.dpiConfig);
    // Asks the mouse itself: dpi2_value must have gone from 4000 back to 1200, and sleep_light
    // from 0 to the factory value.
    const std::optional<MouseConfig> readBack =
        QCoro::waitFor(rig.session->connection().mouse()->getMouseConfigInfo());
    QVERIFY(readBack);
    QCOMPARE(readBack->dpi2_value, 1200);
    QCOMPARE(readBack->sleep_light, factory.sleep_light);
}

// A press on the mouse normally goes into the shown record and the profile. During a profile load
// it must not, or the level from the press would replace the one the profile brings.
void DeviceSessionTest::theMouseLevelIsFollowedExceptWhileAProfileLoads() {
    Rig rig;
    SimulatedHidDevice* device = rig.plug(Connection::Cable);
    QVERIFY(rig.connect());
    // Reads the virtual mouse's memory anew at each call, without a frame, so it gives the state
    // at that moment and not a snapshot.
    const auto held = [device] { return heldConfiguration(device->mouse()); };

    // Pressed on the mouse: the record and the profile follow, so that a later write keeps the level.
    device->injectReport(device->mouse().pressDpiButton());
    QTRY_COMPARE(rig.session->shown().config()->dpi_index, held().dpi_index);
    QCOMPARE(rig.currentProfile().defaultConfig, *rig.session->shown().config());
    MouseConfig sleepier = *rig.session->shown().config();
    sleepier.sleep_light = 3;
    QVERIFY(isKept(QCoro::waitFor(rig.session->writer().writeConfig(sleepier))));
    // The whole record is compared, so this also shows that the write of sleep_light carried the
    // new level along and did not put the old one back.
    QCOMPARE(held(), sleepier);

    // Pressed while a profile loads: the profile's block, written after the press, is what the mouse keeps.
    ProfileStore& store = *rig.session->profile();
    QVERIFY(store.createProfile(u"Level one"_s, rig.session->profileIndex()));
    const RecordRef levelOne = store.refAt(1);
    // Level 0 belongs to the profile alone: the factory level is 1, so the level the press reports
    // can be told from it.
    QVERIFY(store.editProfile(levelOne, [](ProfileRecord& record) { record.defaultConfig.dpi_index = 0; }));
    const ProfileRecord record = *store.find(levelOne);
    // Started but not waited for, so the report below falls into the middle of the load.
    QCoro::Task<Outcome> loading = rig.session->profileLoader().load(levelOne);
    // The report is made by a second virtual mouse, so the plugged one's own level does not move;
    // only the session is told of a press.
    device->injectReport(VirtualMouse(Connection::Cable).pressDpiButton());
    QCOMPARE(brief(QCoro::waitFor(std::move(loading))), u"done"_s);
    QCOMPARE(held().dpi_index, 0);
    QCOMPARE(rig.session->shown().config(), record.defaultConfig);
}

// Loading a profile shows it, sends it and marks it active. Without a mouse the load fails, and
// the session must return to the profile it showed before.
void DeviceSessionTest::aStoredProfileIsSentButtonsFirst() {
    Rig rig;
    rig.plug(Connection::Cable);
    QVERIFY(rig.connect());
    ProfileStore& store = *rig.session->profile();
    QVERIFY(store.createProfile(u"Sent"_s, 0));
    const RecordRef sent = store.refAt(1);
    QVERIFY(store.editProfile(sent, [](ProfileRecord& record) {
        record.mouseKeys[4] = withFunction(record.mouseKeys.at(4), {16, 0, 6, 0});
        record.defaultConfig.dpi3_value = 3000;
    }));
    // A copy from before the load, so the comparisons below measure against what was stored and
    // not against what the load may have written back.
    const ProfileRecord record = *store.find(sent);
    rig.sent.clear();
    QSignalSpy replaced(&rig.session->shown(), &ShownRecords::configReplaced);

    QCOMPARE(brief(QCoro::waitFor(rig.session->profileLoader().load(sent))), u"done"_s);
    QVERIFY(store.find(sent)->active);

    QCOMPARE(rig.session->shown().keys(), record.mouseKeys);
    QCOMPARE(rig.session->shown().config(), record.defaultConfig);
    QVERIFY(!replaced.isEmpty());
    // No reads come before the writes, unlike an edit: the profile replaces both blocks whole, so
    // nothing from the mouse has to be merged.
    QTRY_COMPARE(commandsOf(rig.sent),
                 (QList<quint8>{CommandFrame::WriteButtons, CommandFrame::WriteConfiguration}));
    // Both blocks are read back, because a frame of the right command says nothing about the
    // values in it.
    const std::optional<MouseConfig> readBack =
        QCoro::waitFor(rig.session->connection().mouse()->getMouseConfigInfo());
    QVERIFY(readBack);
    QCOMPARE(readBack->dpi3_value, 3000);
    const std::optional<QList<MouseKey>> keysBack =
        QCoro::waitFor(rig.session->connection().mouse()->getMouseKeys());
    QVERIFY(keysBack);
    QCOMPARE(keysBack->at(4).function(), (ButtonFunction{16, 0, 6, 0}));

    // Without a mouse nothing is sent or marked, and the session goes back to the profile it showed.
    rig.session->disconnectMouse();
    rig.sent.clear();
    QCOMPARE(brief(QCoro::waitFor(rig.session->profileLoader().load(store.refAt(0)))),
             u"device-gone profileNotReached"_s);
    // Profile 0 was asked for, yet the shown profile, its buttons and the active mark all stay
    // with the one loaded earlier.
    QCOMPARE(rig.session->shown().profile(), sent);
    QCOMPARE(rig.session->shown().keys(), record.mouseKeys);
    QVERIFY(store.find(sent)->active);
    QVERIFY(rig.settle());
    QVERIFY(rig.sent.isEmpty());
}

// Buttons refer to macros by place, so deleting one moves those behind it. With A, B and C at 0, 1
// and 2, button 3 calls B and button 4 calls C. Once B is gone, button 3 falls back to its factory
// function and button 4 must go from 2 to 1 to call C still.
void DeviceSessionTest::deletingAMacroKeepsButtonsOnTheirMacros() {
    Rig rig;
    SimulatedHidDevice* device = rig.plug(Connection::Cable);
    QVERIFY(rig.connect());
    MacroStore* macros = rig.session->macro();
    for (const QString& name : {u"A"_s, u"B"_s, u"C"_s})
        QVERIFY(macros->createMacro(name));
    QList<MouseKey> keys = rig.session->shown().keys();
    keys[3] = withFunction(keys.at(3), {112, 1, 0, 0});
    keys[4] = withFunction(keys.at(4), {112, 2, 0, 0});
    // Shown and stored by hand, without a write, so the mouse does not hold these two functions
    // yet. The frames counted below come from the deletion alone.
    rig.session->shown().show(keys);
    rig.session->profile()->updateMouseKeys(rig.session->shown().profile(), keys);
    rig.sent.clear();
    const int commits = device->mouse().commitCount();

    const Outcome failure =
        QCoro::waitFor(rig.session->macroSync().deleteMacro(rig.session->macro()->refAt(1)));

    // An Outcome holds the failure if there is one, so an empty one means success.
    QVERIFY(!failure);
    QCOMPARE(macros->macroList().size(), 2);
    QCOMPARE(macros->macroList().at(1).name, u"C"_s);
    const QList<MouseKey>& after = rig.session->shown().keys();
    QCOMPARE(after.at(3).function(), Rig::model().keys.at(3).function());
    // Named as the screen would name a click on the factory function, in the language of the moment.
    QCOMPARE(after.at(3).keyName, rig.language.t(u"backward"_s));
    // Were there no translation and the key itself came back, the comparison above would prove
    // nothing. This rules that out.
    QVERIFY(after.at(3).keyName != u"backward"_s);
    QCOMPARE(after.at(4).function(), (ButtonFunction{112, 1, 0, 0}));
    QCOMPARE(rig.currentProfile().mouseKeys, after);
    QCOMPARE(rig.sent.at(1).command(), CommandFrame::WriteButtons);
    // Two buttons change, yet the mouse commits its memory once.
    QCOMPARE(device->mouse().commitCount(), commits + 1);
    // A reference whose id is in no stored record is refused; nothing is deleted by its place or
    // name instead.
    const Outcome gone =
        QCoro::waitFor(rig.session->macroSync().deleteMacro(RecordRef{u"no such id"_s, u"Z"_s}));
    QVERIFY(gone);
    QCOMPARE(gone->kind, Failure::Kind::Refused);
}

// Saving the macro list has three effects to keep in step: the store, the mouse's macro memory and
// the buttons that call a macro whose type has changed.
void DeviceSessionTest::savingMacrosUploadsTheListAndRefreshesTheirButtons() {
    Rig rig;
    SimulatedHidDevice* device = rig.plug(Connection::Cable);
    QVERIFY(rig.connect());
    MacroStore* macros = rig.session->macro();
    QVERIFY(macros->setMacroList(QList<MacroRecord>{pressing(u"Reload"_s, 0, 4)}));
    QList<MouseKey> keys = rig.session->shown().keys();
    // Place 0 is Reload. The last byte is the macro's type, 0 for now, and has to follow when the
    // type is edited.
    keys[3] = withFunction(keys.at(3), {112, 0, 0, 0});
    QVERIFY(isKept(QCoro::waitFor(rig.session->writer().writeKeys(keys))));
    // Builds the image from the list as stored at the time of the call and compares only as many
    // bytes as it has; what lies behind it in the memory is ignored.
    const auto memoryHolds = [&] {
        const QByteArray image = std::get<QByteArray>(MacroMemoryImage::build(macros->macroList()));
        return device->mouse().macroMemory().left(image.size()) == image;
    };

    // A create dialog saved twice: appended once, then replaced, the list uploaded each time.
    const auto append = [](const MacroRecord& macro) {
        // saveMacros() takes a function from the stored list to the new one, so the change is made
        // on what is stored at that moment and not on an older copy.
        return [macro](QList<MacroRecord> stored) { return stored << macro; };
    };
    const auto replace = [](int index, const MacroRecord& macro) {
        return [index, macro](QList<MacroRecord> stored) {
            // The index has to exist in the stored list, so replace(1, ...) can only follow the
            // append that made a second entry.
            stored[index] = macro;
            return stored;
        };
    };
    QVERIFY(!QCoro::waitFor(rig.session->macroSync().saveMacros(append(pressing(u"Jump"_s, 2, 2)))));
    QVERIFY(memoryHolds());
    QVERIFY(!QCoro::waitFor(rig.session->macroSync().saveMacros(replace(1, pressing(u"Jump"_s, 3, 6)))));
    // Still two macros: the second save replaced Jump, with its 2 actions, by one with 6 and did
    // not append another.
    QCOMPARE(macros->macroList().size(), 2);
    QCOMPARE(macros->macroList().at(1).actions.size(), 6);
    QVERIFY(memoryHolds());

    // An edited macro's type reaches the buttons that call it, on the mouse and in the profile.
    rig.sent.clear();
    // Only the type changes here, from 0 to 2. Button 3 therefore goes from {112, 0, 0, 0} to
    // {112, 0, 0, 2}, and its write is the last frame, after the macros are uploaded.
    QVERIFY(!QCoro::waitFor(rig.session->macroSync().saveMacros(replace(0, pressing(u"Reload"_s, 2, 4)))));
    QVERIFY(memoryHolds());
    QCOMPARE(rig.sent.last().command(), CommandFrame::WriteButtons);
    QCOMPARE(rig.session->shown().keys().at(3).function(), (ButtonFunction{112, 0, 0, 2}));
    QCOMPARE(rig.currentProfile().mouseKeys, rig.session->shown().keys());
    // Asked of the mouse, because the shown record alone would not prove that the new type arrived
    // there.
    const auto held = QCoro::waitFor(rig.session->connection().mouse()->getMouseKeys());
    QCOMPARE(held->at(3).function(), (ButtonFunction{112, 0, 0, 2}));

    // A list the memory cannot hold is refused before anything is stored or sent.
    rig.sent.clear();
    // Reload has 4 events and Jump 6, so a macro that would fill the memory by itself takes the
    // list 10 events over the limit.
    const QList<MacroRecord> before = macros->macroList();
    const Outcome refused = QCoro::waitFor(
        rig.session->macroSync().saveMacros(append(pressing(u"Spam"_s, 0, MacroMemoryImage::EventCapacity))));
    QVERIFY(refused);
    QCOMPARE(refused->kind, Failure::Kind::Invalid);
    // The failure carries the limit as a value, so that a message can name it.
    QCOMPARE(refused->values.value(u"limit"_s).toInt(), MacroMemoryImage::EventCapacity);
    QCOMPARE(macros->macroList(), before);
    QVERIFY(rig.settle());
    QVERIFY(rig.sent.isEmpty());

    // Without a mouse the list is stored, and nothing is sent.
    rig.session->disconnectMouse();
    QVERIFY(!QCoro::waitFor(rig.session->macroSync().saveMacros(append(pressing(u"Later"_s, 0, 1)))));
    QCOMPARE(macros->macroList().size(), 3);
    QVERIFY(rig.settle());
    QVERIFY(rig.sent.isEmpty());
}

// The list becomes the onboard profile at 0 with A, B and C at 1, 2 and 3. Activation is tried on
// the active profile, a missing one, another one and with a silent mouse; removal then shows which
// profiles may go and how the current index follows.
void DeviceSessionTest::activatingAndDeletingProfiles() {
    Rig rig;
    SimulatedHidDevice* device = rig.plug(Connection::Cable);
    QVERIFY(rig.connect());
    ProfileStore& store = *rig.session->profile();
    for (const QString& name : {u"A"_s, u"B"_s, u"C"_s})
        QVERIFY(store.createProfile(name, 0));
    ProfileRecord b = store.profiles().at(2);
    // Gives B a value of its own, so that the shown configuration tells whether B or another
    // profile is in use.
    b.defaultConfig.dpi1_value = 1000;
    QVERIFY(store.changeProfile(store.refAt(2), b));
    QVERIFY(store.activeProfile(store.refAt(0)));
    rig.sent.clear();

    // The active profile is not sent again.
    QCOMPARE(brief(QCoro::waitFor(ProfileActions::activate(*rig.session, rig.session->profile()->refAt(0)))),
             u"done"_s);
    QVERIFY(rig.sent.isEmpty());
    // The list has four entries, so a reference at 9 matches none and is refused.
    QCOMPARE(brief(QCoro::waitFor(ProfileActions::activate(*rig.session, rig.session->profile()->refAt(9)))),
             u"refused profileGone"_s);
    QCOMPARE(brief(QCoro::waitFor(ProfileActions::activate(*rig.session, rig.session->profile()->refAt(2)))),
             u"done"_s);
    QCOMPARE(rig.session->profileIndex(), 2);
    QCOMPARE(store.activeIndex(), 2);
    QCOMPARE(rig.session->shown().config()->dpi1_value, 1000);
    QCOMPARE(commandsOf(rig.sent),
             (QList<quint8>{CommandFrame::WriteButtons, CommandFrame::WriteConfiguration}));

    // A mouse that does not take the profile keeps the one in use, and so do the marks and the session.
    const QList<MouseKey> keys = rig.session->shown().keys();
    // Set before the failing activation: a configReplaced signal is expected from it, which lets
    // views that had begun to show C return to B.
    QSignalSpy putBack(&rig.session->shown(), &ShownRecords::configReplaced);
    device->setSilent(true);
    QCOMPARE(brief(QCoro::waitFor(ProfileActions::activate(*rig.session, rig.session->profile()->refAt(3)))),
             u"no-answer profileNotReached"_s);
    QCOMPARE(rig.session->profileIndex(), 2);
    QCOMPARE(store.activeIndex(), 2);
    QCOMPARE(rig.session->shown().config()->dpi1_value, 1000);
    QCOMPARE(rig.session->shown().keys(), keys);
    QVERIFY(!putBack.isEmpty());
    device->setSilent(false);

    QCOMPARE(ProfileActions::remove(*rig.session, rig.session->profile()->refAt(0)),
             failureOf(EditRefusal::OnboardProfile));
    // B is the active profile, and the active one cannot be deleted.
    QCOMPARE(brief(ProfileActions::remove(*rig.session, rig.session->profile()->refAt(2))),
             u"refused noAllowDel"_s);
    QCOMPARE(brief(ProfileActions::remove(*rig.session, rig.session->profile()->refAt(1))), u"done"_s);
    // The current profile is B still, now one place up, and later edits go into it.
    QCOMPARE(rig.session->profileIndex(), 1);
    QCOMPARE(rig.currentProfile().name, u"B"_s);
    // Place 2 is now C, since A's removal moved it down from 3. C stands behind the current
    // profile, so the index stays at 1.
    QCOMPARE(brief(ProfileActions::remove(*rig.session, rig.session->profile()->refAt(2))), u"done"_s);
    QCOMPARE(rig.session->profileIndex(), 1);
    QCOMPARE(brief(ProfileActions::remove(*rig.session, rig.session->profile()->refAt(7))),
             u"refused profileGone"_s);
}

// Two sessions and a separate store share one set of settings. The first session has to follow an
// activation made by the second, and has to keep to the same profile when deletions elsewhere
// change its place.
void DeviceSessionTest::aProfileActivatedElsewhereBecomesTheCurrentOne() {
    Rig rig;
    rig.plug(Connection::Cable);
    QVERIFY(rig.connect());
    // The tray's session beside the window's, on the same mouse and settings.
    const std::unique_ptr<DeviceSession> tray(rig.newSession());
    QVERIFY(QCoro::waitFor(tray->connectMouse({HidRegistry::CommandInterface})));
    ProfileStore& store = *rig.session->profile();
    for (const QString& name : {u"A"_s, u"B"_s, u"C"_s})
        QVERIFY(store.createProfile(name, 0));
    ProfileRecord c = store.profiles().at(3);
    c.defaultConfig.dpi1_value = 1600;
    c.mouseKeys[1].setFunction(ButtonFunction{quint8(ButtonFunctionType::Keyboard), 0, 4, 0});
    // The function receives the list as stored and replaces only entry 3, so the other profiles
    // are written back unchanged.
    QVERIFY(store.setProfiles([&c](QList<ProfileRecord> stored) {
        stored[3] = c;
        return stored;
    }));

    // The tray's store learns of the change a little later, so its copy is awaited before it is
    // activated. value(3) gives an empty record while the list is still too short, where at(3)
    // would stop the program.
    QTRY_COMPARE(tray->profile()->profiles().value(3), c);
    QCOMPARE(brief(QCoro::waitFor(ProfileActions::activate(*tray, tray->profile()->refAt(3)))), u"done"_s);
    // The first session did nothing itself; it picks up the activation from the settings, hence
    // the wait.
    QTRY_COMPARE(rig.session->profileIndex(), 3);
    QCOMPARE(rig.session->shown().config()->dpi1_value, 1600);
    QCOMPARE(rig.session->shown().keys(), c.mouseKeys);

    // Another program deletes a profile before it: the current profile is still C, one place up, and an edit
    // goes into C.
    ProfileStore other(rig.settings);
    other.initProfiles(Cable);
    // Place 1 is A. Without it B moves to 1 and C to 2.
    QVERIFY(other.delProfile(other.refAt(1)));
    QTRY_COMPARE(rig.session->profileIndex(), 2);
    QCOMPARE(rig.currentProfile().name, u"C"_s);
    QCOMPARE(brief(ProfileActions::remove(*tray, tray->profile()->refAt(1))), u"done"_s);
    // The session that deletes has its new index at once; the other one, checked next, gets there
    // after a wait.
    QCOMPARE(tray->profileIndex(), 1);
    QTRY_COMPARE(rig.session->profileIndex(), 1);
    MouseConfig edited = *rig.session->shown().config();
    edited.dpi1_value = 2000;
    QVERIFY(isKept(QCoro::waitFor(rig.session->writer().writeConfig(edited))));
    // The edit must land in C at its new place. An index left at 3 or 2 would miss it.
    QCOMPARE(store.profiles().at(1).name, u"C"_s);
    QCOMPARE(store.profiles().at(1).defaultConfig.dpi1_value, 2000);
}

// Limits and names are checked against the list in the settings, not against the session's own
// copy. Otherwise two programs could each add a profile of the same name, or one could overwrite
// what the other had just added.
void DeviceSessionTest::creatingAndImportingDecideOnTheStoredList() {
    Rig rig;
    rig.plug(Connection::Cable);
    QVERIFY(rig.connect());
    // Another program on the same settings file, whose changes this one has not read back yet.
    ProfileStore other(rig.settings);
    other.initProfiles(Cable);
    QVERIFY(other.createProfile(u"Game"_s, 0));

    // The session has not created a "Game" itself; only the stored list, changed by the other
    // store, can give this refusal.
    QCOMPARE(brief(ProfileActions::create(*rig.session, u"Game"_s)), u"refused haveSameName"_s);
    QCOMPARE(brief(ProfileActions::create(*rig.session, u"Work"_s)), u"done"_s);
    const QByteArray exported = ProfileExportFile::content(Cable, other.profiles().at(1));
    QCOMPARE(brief(ProfileActions::importFile(*rig.session, exported)), u"done"_s);
    // An import does not fail on a name in use, as a creation does: it takes the name with a
    // number added.
    QCOMPARE(rig.session->profile()->profiles().last().name, u"Game(1)"_s);
    for (const QString& name : {u"A"_s, u"B"_s})
        QCOMPARE(brief(ProfileActions::create(*rig.session, name)), u"done"_s);
    // The onboard profile, Game, Work, Game(1), A and B make six, and a seventh is refused,
    // whether created or imported.
    QCOMPARE(brief(ProfileActions::create(*rig.session, u"C"_s)), u"refused maxLimit"_s);
    QCOMPARE(brief(ProfileActions::importFile(*rig.session, exported)), u"refused importFail maxLimit"_s);

    // Reads the settings again, so the names compared are those really stored, in their order.
    other.initProfiles(Cable);
    QCOMPARE(profileNames(other.profiles()),
             (QStringList{u"onboardConfig"_s, u"Game"_s, u"Work"_s, u"Game(1)"_s, u"A"_s, u"B"_s}));

    // Renaming, too, is judged against the stored list, and reaches the other program.
    QCOMPARE(ProfileActions::rename(*rig.session, rig.session->profile()->refAt(0), u"Mine"_s),
             failureOf(EditRefusal::OnboardProfile));
    QCOMPARE(brief(ProfileActions::rename(*rig.session, rig.session->profile()->refAt(9), u"Mine"_s)),
             u"refused profileGone"_s);
    // "Work" belongs to the profile at place 2. Giving a profile the name it already has, as the
    // next step does, is no clash.
    QCOMPARE(brief(ProfileActions::rename(*rig.session, rig.session->profile()->refAt(1), u"Work"_s)),
             u"refused isHave"_s);
    QCOMPARE(brief(ProfileActions::rename(*rig.session, rig.session->profile()->refAt(1), u"Game"_s)),
             u"done"_s);
    QCOMPARE(brief(ProfileActions::rename(*rig.session, rig.session->profile()->refAt(1), u"Solo"_s)),
             u"done"_s);
    other.initProfiles(Cable);
    QCOMPARE(other.profiles().at(1).name, u"Solo"_s);
    // The copy is of the current profile, with the buttons the session read from the mouse.
    QCOMPARE(other.profiles().at(2).mouseKeys, rig.session->shown().keys());
}

// A second connect starts while the first is still reading. Both tasks must end with success, but
// only the later one's protocol object may remain.
void DeviceSessionTest::aReconnectWhileReadingEndsWithTheLaterConnection() {
    Rig rig;
    // The delay keeps the first run busy long enough for the second to start in the middle of it.
    rig.plug(Connection::Cable)->setLatency(3ms);
    QCoro::Task<bool> first = rig.connecting();
    QTRY_VERIFY(rig.session->connection().mouse());
    // A QPointer turns null when its object is destroyed, so it can be looked at after the
    // reconnect, where a plain pointer would dangle.
    const QPointer<MouseProtocol> firstMouse = rig.session->connection().mouse();
    QTRY_VERIFY(!rig.sent.isEmpty());

    QVERIFY(rig.connect());
    QVERIFY(QCoro::waitFor(first));

    // Both runs' exchanges went through the one queue, each in its order.
    QCOMPARE(rig.sent.size(), 8);
    QVERIFY(rig.session->connection().mouse() != firstMouse);
    // The line above would also hold if there were no mouse object at all.
    QVERIFY(rig.session->connection().mouse());
    QTRY_VERIFY(!firstMouse);
    QCOMPARE(rig.session->state().initialReads(), (InitialReads{true, true, true, true}));
}

// The session goes away while its connect coroutine is suspended waiting for the first reply. When
// the coroutine resumes it must notice this, end with false, and neither send the next read nor
// store anything.
void DeviceSessionTest::aSessionDestroyedWhileConnectingTouchesNothing() {
    Rig rig(DeviceRig::ShortBound);
    rig.plug(Connection::Cable)->setSilent(true);
    QCoro::Task<bool> connecting = rig.connecting();
    // Waits until the version read is out, so the session is destroyed in the middle of the
    // connect and not before it has begun.
    QTRY_VERIFY(!rig.sent.isEmpty());

    rig.session.reset();

    QVERIFY(!QCoro::waitFor(connecting));
    QCOMPARE(commandsOf(rig.sent), QList<quint8>{CommandFrame::Version});
    QCOMPARE(rig.settings.get(ProfileStore::storageKey(Cable)), std::nullopt);
}

// If the mouse gives no answer, an edit or a reset of the buttons must be taken back in the shown
// records and in the profile. A disconnected mouse is another matter: there the profile keeps the
// change.
void DeviceSessionTest::buttonWritesASilentMouseDoesNotTakeAreUndone() {
    Rig rig;
    SimulatedHidDevice* device = rig.plug(Connection::Cable);
    QList<MouseKey> changed = Rig::model().keys;
    // Button 3 must differ from its factory function. Otherwise the two resets below would leave
    // the list as it was even if they wrongly took effect.
    changed[3] = withFunction(changed.at(3), {16, 0, 5, 0});
    rig.writeButtons(changed);
    QVERIFY(rig.connect());
    const QList<MouseKey> held = rig.session->shown().keys();
    const ProfileRecord kept = rig.currentProfile();
    // Silenced only after the connect, so the session holds real readings to return to.
    device->setSilent(true);

    QList<MouseKey> edited = held;
    edited[2] = withFunction(held.at(2), {16, 0, 9, 0});
    QVERIFY(!isKept(QCoro::waitFor(rig.session->writer().writeKeys(edited))));
    QVERIFY(!isKept(QCoro::waitFor(rig.session->factoryReset().resetSingleKey(3))));
    QVERIFY(!isKept(QCoro::waitFor(rig.session->factoryReset().resetAllMouseKeys())));
    QCOMPARE(rig.session->shown().keys(), held);
    QCOMPARE(rig.currentProfile(), kept);
}

// Disconnecting is local: the connection closes and announces it once, and no frame goes to the
// mouse.
void DeviceSessionTest::disconnectSendsNothing() {
    Rig rig;
    rig.plug(Connection::Cable);
    QVERIFY(rig.connect());
    const QPointer<MouseProtocol> mouse = rig.session->connection().mouse();
    rig.sent.clear();
    QSignalSpy status(&rig.session->connection(), &DeviceConnection::openChanged);

    rig.session->disconnectMouse();

    QVERIFY(!rig.session->connection().isOpen());
    QCOMPARE(rig.session->connection().mouse(), nullptr);
    QCOMPARE(status.count(), 1);
    // The protocol object may go a little after the session has let go of it, hence the wait.
    QTRY_VERIFY(!mouse);
    QVERIFY(rig.sent.isEmpty());
}

// Resets of buttons are kept in the profile without a mouse, just like assigned buttons. The full
// factory restore is refused, because it includes the configuration, which is not changed without
// a mouse.
void DeviceSessionTest::buttonsRestoredWhileTheMouseIsAwayAreKeptInTheProfile() {
    Rig rig;
    const DefaultConfig model = Rig::model();
    QVERIFY(rig.connectWithTwoButtonsChanged());
    rig.session->disconnectMouse();
    rig.sent.clear();

    // As an assignment is: shown and stored, nothing sent; the mouse gets it with the profile.
    QCOMPARE(QCoro::waitFor(rig.session->factoryReset().resetSingleKey(3)), EditLanding::ProfileOnly);
    QCOMPARE(rig.session->shown().keys().at(3).function(), model.keys.at(3).function());
    QCOMPARE(rig.session->shown().keys().at(2).function(), (ButtonFunction{16, 0, 4, 0}));
    QCOMPARE(rig.currentProfile().mouseKeys, rig.session->shown().keys());
    QCOMPARE(QCoro::waitFor(rig.session->factoryReset().resetAllMouseKeys()), EditLanding::ProfileOnly);
    QCOMPARE(rig.session->shown().keys(), model.keys);
    QCOMPARE(rig.currentProfile().mouseKeys, model.keys);
    QVERIFY(!isKept(QCoro::waitFor(rig.session->factoryReset().restoreFactorySettings())));
    QVERIFY(rig.settle());
    QVERIFY(rig.sent.isEmpty());
}

// The result is -1, 0 or 1 as the left version is older than, equal to or newer than the right
// one.
void DeviceSessionTest::comparesVersions_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("result");
    QTest::newRow("older") << u"1.9.9"_s << u"2.0.0"_s << -1;
    QTest::newRow("equal") << u"2.0.0"_s << u"2.0.0"_s << 0;
    QTest::newRow("newer") << u"2.1.0"_s << u"2.0.0"_s << 1;
    // Compared as text, "1.10.0" would come before "1.9.0"; as numbers, 10 is more than 9.
    QTest::newRow("pieces are numbers") << u"1.10.0"_s << u"1.9.0"_s << 1;
    QTest::newRow("shorter left") << u"2.0"_s << u"2.0.0"_s << 0;
    // A fourth piece on the left does not make a version newer.
    QTest::newRow("longer left") << u"2.0.0.1"_s << u"2.0.0"_s << 0;
    QTest::newRow("a piece that is not a number") << u"2.x.1"_s << u"2.0.0"_s << 1;
    QTest::newRow("silent mouse") << u"0.0.0"_s << u"2.0.0"_s << -1;
}

void DeviceSessionTest::comparesVersions() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, result);
    QCOMPARE(DeviceState::compareVersions(a, b), result);
}

// The class is declared in a .cpp file, so moc's output for it has to be included here, after the
// declaration it refers to.
QTEST_MAIN(DeviceSessionTest)
#include "devicesessiontest.moc"
