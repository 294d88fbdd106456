/*
 * These tests start a DPI edit and a button edit on one profile while another is being activated
 * on the same simulated mouse, and check where the edits end up. Setup prepares a connected window
 * session with two profiles; the rows vary who activates, who starts first and what happens to the
 * edited profile meanwhile. Edits and activation run as coroutines that overlap until the test
 * waits for them. The settings file, the simulated mouse and the window are then each compared
 * with what they should hold. A second test checks which landings count as a failure and how it is
 * described.
 */
#include "devicerig.h"
#include "heldconfiguration.h"
#include "hid/hidregistry.h"
#include "outcomebrief.h"
#include "session/device/devicesession.h"
#include "session/profileactions.h"
#include "session/profilestore.h"
#include "session/settingsstore.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using Qt::StringLiterals::operator""_s;

namespace {

// Stores opened beside the sessions load their list with this key, so it has to be the one the
// window's session uses for the plugged mouse.
const QString Cable = u"KRV512QX"_s;
const ButtonFunction Edited{16, 0, 9, 0};
// The edits touch button 2 and the second DPI value, while Beta differs from Alpha in button 1 and
// the first. A mix of the two profiles therefore shows up whichever way it happens.
constexpr int EditedButton = 2;
constexpr int EditedLevel = 5000;

// Who activates the other profile while the edits wait for the mouse: the window's own profile panel, the
// tray's session beside it (same settings store), or another program (a settings store of its own on the
// same file).
enum class Activator { Panel, Tray, OtherProgram };
// Which of them asks for the device's lock first.
enum class Order { EditFirst, ActivationFirst };
// What another program does to the edits' profile meanwhile.
enum class Meanwhile { Nothing, DeleteIt, RenameIt };

// The window's session on a cabled mouse with the onboard profile, Alpha (active, in the mouse) and Beta,
// whose DPI and buttons differ from Alpha's.
struct Setup {
    // The order matters: the mouse is plugged before the session connects, and the profiles are
    // created once it has. Results are kept in flags because a failed QVERIFY in here would only
    // leave the constructor, and the test would run on.
    Setup() {
        device = rig.access.plug(VirtualMouse::Connection::Cable);
        window.reset(rig.newSession());
        connected = QCoro::waitFor(window->connectMouse({HidRegistry::CommandInterface}));
        ProfileStore& store = *window->profile();
        store.createProfile(u"Alpha"_s, 0);
        store.createProfile(u"Beta"_s, 0);
        // Index 0 is the onboard profile, so the two created ones are at 1 and 2.
        alpha = store.refAt(1);
        beta = store.refAt(2);
        store.editProfile(beta, [](ProfileRecord& record) {
            record.defaultConfig.dpi1_value = 1600;
            record.mouseKeys[1].setFunction(ButtonFunction{16, 0, 4, 0});
        });
        // The outcome of an activation is empty when it went well and holds a failure otherwise,
        // hence the negation.
        loadedAlpha = !QCoro::waitFor(ProfileActions::activate(*window, alpha));
        betaBefore = *store.find(beta);
        // Set last, so the preparation runs without the delay. From here on each exchange with the
        // mouse takes time, which lets edits and activation overlap.
        device->setLatency(5ms);
    }

    // A session of another program: its own settings store on the same file.
    DeviceSession* otherProgram() {
        // The session is given the store by reference, so the store is kept in Setup and has to
        // outlive it.
        otherSettings = std::make_unique<SettingsStore>(rig.dir.filePath(u"settings.json"_s));
        // The caller owns the returned session. Its text lookup hands each key back unchanged.
        return new DeviceSession(rig.registry, *otherSettings, [](const QString& key) { return key; });
    }

    // Declared first and so destroyed last, after the window session and the second store that
    // work with it.
    DeviceRig rig{HidRegistry::DefaultReplyBound};
    SimulatedHidDevice* device = nullptr;
    std::unique_ptr<DeviceSession> window;
    std::unique_ptr<SettingsStore> otherSettings;
    bool connected = false;
    bool loadedAlpha = false;
    RecordRef alpha;
    RecordRef beta;
    ProfileRecord betaBefore;
};

// The list as the settings file holds it, read afresh.
QList<ProfileRecord> storedProfiles(const DeviceRig& rig) {
    SettingsStore settings(rig.dir.filePath(u"settings.json"_s));
    ProfileStore store(settings);
    store.initProfiles(Cable);
    // The list is returned by value, since both stores end with this function.
    return store.profiles();
}

} // namespace

class EditTargetTest : public QObject {
    Q_OBJECT

private slots:
    void anEditStaysWithItsProfileWhenAnotherIsActivated_data();
    void anEditStaysWithItsProfileWhenAnotherIsActivated();
    void anEditKeptNowhereIsAFailure_data();
    void anEditKeptNowhereIsAFailure();
};

void EditTargetTest::anEditStaysWithItsProfileWhenAnotherIsActivated_data() {
    QTest::addColumn<Activator>("activator");
    QTest::addColumn<Order>("order");
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addColumn<EditLanding>("landing");

    // The edit reaches the mouse while Alpha is still active there, so it lands in both places,
    // even though Beta then replaces it on the mouse.
    QTest::newRow("panel, the edit's write first")
        << Activator::Panel << Order::EditFirst << Meanwhile::Nothing << EditLanding::MouseAndProfile;
    QTest::newRow("tray, the edit's write first")
        << Activator::Tray << Order::EditFirst << Meanwhile::Nothing << EditLanding::MouseAndProfile;
    // By the time the edit gets its turn the mouse belongs to Beta, so the edit may only go into
    // Alpha's stored profile.
    QTest::newRow("tray, the activation first")
        << Activator::Tray << Order::ActivationFirst << Meanwhile::Nothing << EditLanding::ProfileOnly;
    QTest::newRow("another program, the edit's write first")
        << Activator::OtherProgram << Order::EditFirst << Meanwhile::Nothing << EditLanding::MouseAndProfile;
    QTest::newRow("another program, the activation first")
        << Activator::OtherProgram << Order::ActivationFirst << Meanwhile::Nothing
        << EditLanding::ProfileOnly;
    // With the mouse on Beta and Alpha deleted, the edit has no place left to go.
    QTest::newRow("another program, the activation first, the edits' profile deleted")
        << Activator::OtherProgram << Order::ActivationFirst << Meanwhile::DeleteIt
        << EditLanding::ProfileGone;
    QTest::newRow("another program, the edit's write first, the edits' profile renamed")
        << Activator::OtherProgram << Order::EditFirst << Meanwhile::RenameIt << EditLanding::MouseAndProfile;
    // A profile is found by its id, so a new name must not make the edit lose it.
    QTest::newRow("tray, the activation first, the edits' profile renamed")
        << Activator::Tray << Order::ActivationFirst << Meanwhile::RenameIt << EditLanding::ProfileOnly;
}

void EditTargetTest::anEditStaysWithItsProfileWhenAnotherIsActivated() {
    QFETCH(Activator, activator);
    QFETCH(Order, order);
    QFETCH(Meanwhile, meanwhile);
    QFETCH(EditLanding, landing);
    Setup t;
    QVERIFY(t.connected);
    QVERIFY(t.loadedAlpha);

    // Declared after the setup, so this session is destroyed before the rig and settings store it
    // uses.
    std::unique_ptr<DeviceSession> other;
    if (activator == Activator::Tray)
        other.reset(t.rig.newSession());
    else if (activator == Activator::OtherProgram)
        other.reset(t.otherProgram());
    if (other)
        QVERIFY(QCoro::waitFor(other->connectMouse({HidRegistry::CommandInterface})));
    // For the panel there is no second session: the window itself activates Beta while its own
    // edits are pending.
    DeviceSession& activating = other ? *other : *t.window;
    // The change to the edits' profile comes from another program's store, made while Beta is being marked
    // active under the device's lock, so before the edits' writes can take it.
    SettingsStore elsewhere(t.rig.dir.filePath(u"settings.json"_s));
    ProfileStore elsewhereProfiles(elsewhere);
    elsewhereProfiles.initProfiles(Cable);
    const auto changeTheEditsProfile = [&] {
        // The sessions may have written to the file since this store loaded it, so it is brought
        // up to date before it changes anything.
        elsewhereProfiles.catchUp();
        if (meanwhile == Meanwhile::DeleteIt)
            QVERIFY(elsewhereProfiles.delProfile(t.alpha));
        else if (meanwhile == Meanwhile::RenameIt)
            QVERIFY(elsewhereProfiles.renameProfile(t.alpha, u"Alpha renamed"_s));
    };
    // The signal can come more than once. The flag is set before the change is made, so the
    // profile is deleted or renamed a single time.
    bool changed = false;
    if (order == Order::ActivationFirst)
        QObject::connect(activating.profile(), &ProfileStore::profilesChanged, &elsewhereProfiles, [&] {
            if (!changed && activating.profile()->activeRef().id == t.beta.id) {
                changed = true;
                changeTheEditsProfile();
            }
        });

    // Both are copies of what the window shows before Beta is activated, so each edit carries a
    // full set of Alpha's values. Written to the wrong profile, it would overwrite more than the
    // edited field.
    MouseConfig config = *t.window->shown().config();
    config.dpi2_value = EditedLevel;
    QList<MouseKey> keys = t.window->shown().keys();
    keys[EditedButton].setFunction(Edited);
    // A QCoro task starts running when its function is called, so calling this decides when the
    // edits join the queue. The braces keep the order: configuration first, then the keys.
    const auto edit = [&] {
        return std::pair{t.window->writer().writeConfig(config), t.window->writer().writeKeys(keys)};
    };
    // Empty until the edits are started, which happens either before or after the activation
    // below.
    std::optional<std::pair<QCoro::Task<EditLanding>, QCoro::Task<EditLanding>>> edits;
    if (order == Order::EditFirst)
        edits.emplace(edit());
    // Started but not waited for yet, so that it is still under way when the edits or the profile
    // change follow.
    QCoro::Task<Outcome> activation = ProfileActions::activate(activating, t.beta);
    if (order == Order::ActivationFirst)
        edits.emplace(edit());
    else
        changeTheEditsProfile();

    // Waiting runs the event loop, so the activation moves on as well. Both edits must report the
    // same landing.
    QCOMPARE(QCoro::waitFor(std::move(edits->first)), landing);
    QCOMPARE(QCoro::waitFor(std::move(edits->second)), landing);
    QCOMPARE(brief(QCoro::waitFor(std::move(activation))), u"done"_s);
    // Everything still in progress has to finish before the file and the mouse are read below.
    QVERIFY(t.rig.settle());

    const QList<ProfileRecord> stored = storedProfiles(t.rig);
    // Looked up by id because the name may have changed; an empty result means the profile is gone
    // from the file.
    const auto find = [&stored](const RecordRef& ref) -> std::optional<ProfileRecord> {
        for (const ProfileRecord& record : stored) {
            if (record.id == ref.id)
                return record;
        }
        return std::nullopt;
    };
    const std::optional<ProfileRecord> alpha = find(t.alpha);
    if (meanwhile == Meanwhile::DeleteIt) {
        QVERIFY(!alpha);
    } else {
        // The edit is in the profile it was made in, and nothing of Beta came with it.
        QVERIFY(alpha);
        QCOMPARE(alpha->defaultConfig.dpi2_value, EditedLevel);
        QCOMPARE(alpha->mouseKeys.at(EditedButton).function(), Edited);
        // The first DPI value and button 1 are where Beta differs, so these two lines would catch
        // Beta's values saved into Alpha.
        QCOMPARE(alpha->defaultConfig.dpi1_value, config.dpi1_value);
        QCOMPARE(alpha->mouseKeys.at(1).function(), keys.at(1).function());
        QVERIFY(!alpha->active);
    }
    // The new profile is unchanged, marked active and what the mouse holds.
    const std::optional<ProfileRecord> beta = find(t.beta);
    QVERIFY(beta);
    QVERIFY(beta->active);
    QCOMPARE(beta->defaultConfig, t.betaBefore.defaultConfig);
    QCOMPARE(beta->mouseKeys, t.betaBefore.mouseKeys);
    // Read from the simulated mouse itself, not from what a session believes. An edit that got
    // there first must have been replaced completely by Beta.
    QCOMPARE(heldConfiguration(t.device->mouse()), t.betaBefore.defaultConfig);
    QCOMPARE(functionsOf(heldButtons(t.device->mouse())), functionsOf(t.betaBefore.mouseKeys));
    // The window shows the profile the mouse holds.
    QTRY_COMPARE(t.window->shown().profile().id, t.beta.id);
    // Compared without waiting: once the window shows Beta's id, its configuration and keys must
    // already be Beta's too.
    QCOMPARE(t.window->shown().config(), std::optional(t.betaBefore.defaultConfig));
    QCOMPARE(t.window->shown().keys(), t.betaBefore.mouseKeys);
}

void EditTargetTest::anEditKeptNowhereIsAFailure_data() {
    QTest::addColumn<EditLanding>("landing");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<Failure::Kind>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("detail");

    // Where no failure is expected, the kind, key and detail only fill their columns; the test
    // returns before comparing them.
    QTest::newRow("on the mouse and in the profile")
        << EditLanding::MouseAndProfile << false << Failure::Kind::Refused << QString() << QString();
    QTest::newRow("in its profile alone")
        << EditLanding::ProfileOnly << false << Failure::Kind::Refused << QString() << QString();
    // The detail names the profile, and the reason passed in, "silent", does not appear in it.
    QTest::newRow("its profile deleted meanwhile")
        << EditLanding::ProfileGone << true << Failure::Kind::Refused << QStringLiteral("profileEditLost")
        << QStringLiteral("profile \"Game\" was deleted meanwhile, so the change was not kept");
    // Here the reason passed in becomes the detail as it is, and the kind says that the mouse gave
    // no answer.
    QTest::newRow("the mouse did not take it")
        << EditLanding::NotReached << true << Failure::Kind::NoAnswer << QStringLiteral("writeNotReached")
        << QStringLiteral("silent");
}

void EditTargetTest::anEditKeptNowhereIsAFailure() {
    QFETCH(EditLanding, landing);
    QFETCH(bool, failed);
    QFETCH(Failure::Kind, kind);
    QFETCH(QString, key);
    QFETCH(QString, detail);
    const Outcome failure = failureOf(landing, QStringLiteral("Game"), QStringLiteral("silent"));
    QCOMPARE(failure.has_value(), failed);
    // An empty outcome has no fields to read, so rows without a failure end here.
    if (!failure)
        return;
    QCOMPARE(failure->kind, kind);
    QCOMPARE(failure->key, key);
    QCOMPARE(failure->detail, detail);
    // Besides standing in the detail, the profile's name is passed as a value of its own under
    // "name".
    if (landing == EditLanding::ProfileGone)
        QCOMPARE(failure->values.value(QStringLiteral("name")).toString(), QStringLiteral("Game"));
}

QTEST_GUILESS_MAIN(EditTargetTest)
#include "edittargettest.moc"
