#include "devicerig.h"
#include "heldconfiguration.h"
#include "protocol/buttonblock.h"
#include "protocol/configurationblock.h"
#include "protocol/macromemoryimage.h"
#include "session/device/devicesession.h"
#include "session/macrostore.h"
#include "session/profilestore.h"
#include "toldtoasts.h"
#include "ui/detail/detailviewmodel.h"
#include "ui/detail/others/otherstabviewmodel.h"
#include "ui/detail/performance/performancetabviewmodel.h"
#include "ui/home/homeviewmodel.h"
#include "ui/macro/macroeditorviewmodel.h"
#include "ui/shell/settingsalerts.h"
#include "ui/shell/toastmodel.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Through the receiver, where the polling rate may be chosen.
const QString Product = u"USB DONGLE"_s;
constexpr auto Debounce = 30ms;
// XKB key code of A, as Qt reports a key's native scan code on Linux.
constexpr quint32 XkbA = 30 + 8;

void send(VirtualMouse& mouse, const CommandFrame& frame) {
    mouse.handleOutputReport(frame.reportId(), frame.reportData());
}

// A mouse set up unlike the factory, so that a screen showing the model's defaults is told from one showing
// the mouse.
VirtualMouse customisedMouse() {
    VirtualMouse mouse(VirtualMouse::Connection::Receiver);
    MouseConfig config = heldConfiguration(mouse);
    config.report_rate = 1;
    config.dpi2_value = 4000;
    config.sleep_light = 3;
    send(mouse, ConfigurationBlock::encode(config));
    QList<MouseKey> keys = heldButtons(mouse);
    keys[3].setFunction({32, 2, 0, 0});
    send(mouse, ButtonBlock::encode(keys));
    return mouse;
}

QList<ButtonFunction> functionsOf(const QList<MouseKey>& keys, qsizetype count) {
    QList<ButtonFunction> functions;
    for (const MouseKey& key : keys.first(std::min(count, keys.size())))
        functions << key.function();
    return functions;
}

// What the settings file holds for the product, read as a program started now reads it.
struct Stored {
    QList<ProfileRecord> profiles;
    QList<MacroRecord> macros;
    friend bool operator==(const Stored&, const Stored&) = default;
};

// The program's screens on the rig, swapped as the router swaps them: the home screen, or the detail
// screen of the card it opened, each with a session of its own. Toasts stay until read; the settings
// store's alerts arrive among them.
struct Program {
    Program() : toasts(1h, 1h), alerts(rig.settings, toasts) {
        QObject::connect(&rig.access, &HidAccess::deviceDisconnected, &toasts, [this](HidDevice* device) {
            if (device != this->device)
                return;
            unplugged.emplace(this->device->mouse());
            this->device = nullptr;
        });
        showHome();
    }
    ~Program() {
        detail.reset();
        home.reset();
    }

    void plug(VirtualMouse mouse) {
        unplugged.reset();
        device = rig.access.plug(std::move(mouse));
    }
    void plugBack() { plug(*std::move(unplugged)); }

    void showHome() {
        detail.reset();
        home = std::make_unique<HomeViewModel>(
            rig.registry, rig.monitor, rig.newSession(), [this](const QString& route) { routes << route; },
            Debounce);
    }

    // The card's click and the detail screen put in the home screen's place; true once its session's
    // connect has ended and no exchange is under way.
    bool openDetail() {
        if (!QTest::qWaitFor([this] { return home->devices()->count() == 1; }))
            return false;
        routes.clear();
        home->openDeviceDetail(Product);
        if (routes.size() != 1)
            return false;
        home.reset();
        detail = std::make_unique<DetailViewModel>(
            rig.newSession(), rig.monitor, &toasts, [this] { ++wentBack; }, Product);
        return QTest::qWaitFor([this] { return !detail->connecting(); }) && rig.settle();
    }

    // Waits until the unplugged mouse's screen has gone back and the home screen lists no device.
    bool leftForTheHomeScreen() {
        if (!QTest::qWaitFor([this] { return wentBack > 0; }) || !rig.settle())
            return false;
        showHome();
        return QTest::qWaitFor([this] { return rig.access.listings > 0 && home->devices()->count() == 0; });
    }

    DeviceSession& session() const { return *detail->session(); }
    VirtualMouse& mouse() const { return device->mouse(); }

    // The titles of the toasts on show, taken away.
    QStringList told() {
        QStringList titles;
        for (const Told& toast : takeAll(toasts))
            titles << toast.title;
        return titles;
    }

    Stored stored() const {
        SettingsStore file(rig.settings.folder());
        ProfileStore profiles(file);
        profiles.initProfiles(Product);
        MacroStore macros(file);
        macros.initMacro(Product);
        return {profiles.profiles(), macros.macroList()};
    }

    // The screen shows what the mouse holds, and its current profile stores just that.
    void showsTheMouse() const {
        const MouseConfig held = heldConfiguration(mouse());
        const QList<MouseKey> heldKeys = heldButtons(mouse());
        QCOMPARE(session().shown().config(), held);
        QCOMPARE(detail->tab<PerformanceTabViewModel>()->reportRate(), held.report_rate);
        QCOMPARE(detail->tab<PerformanceTabViewModel>()->sleepMinutes(), held.sleep_light);
        QCOMPARE(functionsOf(session().shown().keys(), heldKeys.size()),
                 functionsOf(heldKeys, heldKeys.size()));
        const ProfileRecord current = stored().profiles.value(session().profileIndex());
        QCOMPARE(current.defaultConfig, held);
        QCOMPARE(functionsOf(current.mouseKeys, heldKeys.size()), functionsOf(heldKeys, heldKeys.size()));
    }

    DeviceRig rig;
    ToastModel toasts;
    SettingsAlerts alerts;
    SimulatedHidDevice* device = nullptr;
    std::optional<VirtualMouse> unplugged;
    QStringList routes;
    int wentBack = 0;
    std::unique_ptr<HomeViewModel> home;
    std::unique_ptr<DetailViewModel> detail;
};

} // namespace

class FaultTest : public QObject {
    Q_OBJECT

private slots:
    void silenceDuringConnect();
    void repliesPastTheBound();
    void aForeignReportBeforeEveryReply();
    void unplugMidway_data();
    void unplugMidway();
};

void FaultTest::silenceDuringConnect() {
    Program program;
    program.plug(customisedMouse());
    program.device->setSilent(true);
    QVERIFY(program.openDetail());
    QCOMPARE(program.session().state().initialReads(), InitialReads{});
    // Nothing read is nothing stored: the profiles are the ones a first start makes.
    QCOMPARE(program.stored().profiles, ProfileStore::defaultProfiles());
    QCOMPARE(program.told(), QStringList{u"mouseSilentTitle"_s});

    // The mouse answers again; the screen the user opens anew reads it.
    program.device->setSilent(false);
    program.detail->goBack();
    program.showHome();
    QVERIFY(program.openDetail());
    QVERIFY(program.session().state().initialReads().any());
    program.showsTheMouse();
    QCOMPARE(program.told(), QStringList());
}

void FaultTest::repliesPastTheBound() {
    Program program;
    program.plug(customisedMouse());
    QVERIFY(program.openDetail());
    const Stored before = program.stored();
    const MouseConfig held = heldConfiguration(program.mouse());
    PerformanceTabViewModel& tab = *program.detail->tab<PerformanceTabViewModel>();

    // Every reply comes after its exchange gave up, while the next request waits.
    program.device->setLatency(DeviceRig::ShortBound * 2);
    tab.chooseReportRate(3);
    QTRY_COMPARE(program.toasts.count(), 1);
    QVERIFY(program.rig.settle());
    QCOMPARE(program.told(), QStringList{u"performanceSetting"_s});
    QCOMPARE(heldConfiguration(program.mouse()).report_rate, held.report_rate);
    QCOMPARE(program.stored(), before);

    // Answering in time again, while the last late replies are still on their way.
    program.device->setLatency(0ms);
    tab.chooseScrollDirection(1);
    QVERIFY(program.rig.settle());
    QCOMPARE(heldConfiguration(program.mouse()).scroll_flag, 1);
    QCOMPARE(heldConfiguration(program.mouse()).report_rate, held.report_rate);
    program.showsTheMouse();
    QCOMPARE(program.told(), QStringList());
}

void FaultTest::aForeignReportBeforeEveryReply() {
    Program program;
    program.plug(customisedMouse());
    program.device->setForeignReport(VirtualMouse::matchNotification());
    QVERIFY(program.openDetail());
    program.showsTheMouse();

    program.detail->tab<PerformanceTabViewModel>()->chooseReportRate(3);
    QVERIFY(program.rig.settle());
    QCOMPARE(heldConfiguration(program.mouse()).report_rate, 3);
    program.showsTheMouse();
    QCOMPARE(program.told(), QStringList());
}

void FaultTest::unplugMidway_data() {
    QTest::addColumn<QString>("action");
    // How many output reports reach the mouse before it is pulled out.
    QTest::addColumn<int>("writes");
    QTest::addColumn<QString>("toast");
    QTest::newRow("macro upload, before its first piece") << u"macro"_s << 0 << u"recordMacro"_s;
    QTest::newRow("macro upload, between its pieces") << u"macro"_s << 2 << u"recordMacro"_s;
    QTest::newRow("profile activation, before its buttons") << u"profile"_s << 0 << u"activateFail"_s;
    QTest::newRow("profile activation, between buttons and configuration")
        << u"profile"_s << 1 << u"activateFail"_s;
    QTest::newRow("factory reset, before its configuration") << u"reset"_s << 0 << QString();
    QTest::newRow("factory reset, between configuration and buttons") << u"reset"_s << 1 << QString();
}

void FaultTest::unplugMidway() {
    QFETCH(QString, action);
    QFETCH(int, writes);
    QFETCH(QString, toast);
    Program program;
    program.plug(customisedMouse());
    QVERIFY(program.openDetail());
    ProfileStore& profiles = *program.session().profile();
    QVERIFY(profiles.createProfile(u"Fast"_s, 0));
    ProfileRecord fast = profiles.profiles().at(1);
    fast.defaultConfig.dpi2_value = 4400;
    fast.mouseKeys[2].setFunction({16, 1, 6, 0}); // Copy
    QVERIFY(profiles.changeProfile(profiles.refAt(1), fast));
    QVERIFY(profiles.activeProfile(profiles.refAt(0)));
    const Stored before = program.stored();

    std::unique_ptr<MacroEditorViewModel> editor;
    if (action == u"macro"_s) {
        editor = std::make_unique<MacroEditorViewModel>(program.session(), &program.toasts,
                                                        MacroDraft::creating());
        QVERIFY(editor->takeName(u"Burst"_s));
        editor->chooseType(2);
        editor->startRecording();
        for (int press = 0; press < 20; ++press) {
            QVERIFY(editor->recordKey({true, XkbA, Qt::Key_A, false, MacroEditorViewModel::clockMs()}));
            QVERIFY(editor->recordKey({false, XkbA, Qt::Key_A, false, MacroEditorViewModel::clockMs()}));
        }
        editor->stopRecording();
    }
    program.rig.access.unplugAfterWrites(program.device, writes);
    QSignalSpy resetFinished(program.detail->tab<OthersTabViewModel>(), &OthersTabViewModel::restoreFinished);
    if (action == u"macro"_s) {
        QSignalSpy saved(editor.get(), &MacroEditorViewModel::saveFinished);
        editor->save();
        QVERIFY(saved.wait());
    } else if (action == u"profile"_s) {
        const RecordRef second = program.session().profile()->refAt(1);
        program.detail->profilePanel()->activate(second.id, second.name);
        QVERIFY(program.detail->profilePanel()->activating());
        QTRY_VERIFY(!program.detail->profilePanel()->activating());
    } else {
        program.detail->tab<OthersTabViewModel>()->askToRestore();
        program.detail->tab<OthersTabViewModel>()->restore();
        QVERIFY(resetFinished.wait());
        // The confirmation stays open and says the reset did not reach the mouse.
        QCOMPARE(resetFinished.first().first().toBool(), false);
        QVERIFY(program.detail->tab<OthersTabViewModel>()->resetFailed());
    }
    editor.reset();
    QVERIFY(program.leftForTheHomeScreen());
    QVERIFY(!program.device);

    QStringList expectedToasts;
    if (!toast.isEmpty())
        expectedToasts << toast;
    QCOMPARE(program.told(), expectedToasts);

    // Only what the user saved is stored: the new macro, and nothing the unplugging left half done.
    const Stored after = program.stored();
    if (action == u"macro"_s) {
        QCOMPARE(after.macros.size(), 1);
        QCOMPARE(after.macros.first().name, u"Burst"_s);
    } else {
        QCOMPARE(after.macros, before.macros);
    }
    Stored expected = before;
    if (action == u"reset"_s && writes > 0) {
        // The factory configuration reached the mouse before it went, and so the current profile.
        expected.profiles[0].defaultConfig = after.profiles.at(0).defaultConfig;
        QVERIFY(after.profiles.at(0).defaultConfig != before.profiles.at(0).defaultConfig);
    }
    QCOMPARE(after.profiles, expected.profiles);

    // Plugged back as it left: the screen the user opens reads what the mouse holds, into the profile
    // that was active, which keeps what it held.
    program.plugBack();
    QVERIFY(program.openDetail());
    program.showsTheMouse();
    QCOMPARE(program.session().profileIndex(), 0);
    QCOMPARE(program.stored().profiles, expected.profiles);
    if (action == u"macro"_s)
        QCOMPARE(program.mouse().commitCount(), 0);
    QCOMPARE(program.told(), QStringList());
}

QTEST_MAIN(FaultTest)
#include "faulttest.moc"
