#include "app/programswitcher.h"

#include "app/autostartentry.h"
#include "app/traycontroller.h"
#include "app/trayicon.h"
#include "app/traymice.h"
#include "devicerig.h"
#include "heldconfiguration.h"
#include "session/device/devicesession.h"
#include "session/foreground/linux/x11foregroundwatcher.h"
#include "session/profileactions.h"
#include "session/profilestore.h"
#include "virtualdesktop.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QtTest>

using Qt::StringLiterals::operator""_s;
using Connection = VirtualMouse::Connection;

namespace {

const QString Product = u"KRV512QX"_s;

// The tray's sessions on the simulated bus, a real X desktop with the window manager, and windows to bring
// to the front: an xmessage of the game and one of the desktop's, plus a second window of the game's
// class from a program of its own (the test), which the game's link names too.
struct SwitchRig : DeviceRig {
    SwitchRig() : mice(registry, settings, [this](const QString& key) { return language.t(key); }) {}

    // False when the test was skipped or failed.
    bool setUp() {
        if (!desktop.startForTest())
            return false;
        desktop.showMessage(u"krvgame"_s, u"game"_s);
        desktop.showMessage(u"krvdesk"_s, u"desk"_s);
        const std::optional<xcb_window_t> gameWindow = desktop.waitForWindow(u"krvgame"_s);
        const std::optional<xcb_window_t> deskWindow = desktop.waitForWindow(u"krvdesk"_s);
        if (!gameWindow || !deskWindow) {
            QTest::qFail("the xmessage windows did not appear", __FILE__, __LINE__);
            return false;
        }
        game = *gameWindow;
        desk = *deskWindow;
        secondGame = desktop.createWindow(QByteArray("krvgame\0KrvSecond\0", 18), "second", {}, std::nullopt);
        watcher = std::make_unique<X11ForegroundWatcher>(desktop.display());
        // A known front to start from: the window manager gives the focus to the window mapped last, and
        // the xmessage programs may map theirs in either order. A game already in front would not come to it.
        desktop.activate(desk);
        if (!QTest::qWaitFor([this] {
                return watcher->current().value_or(ForegroundProgram()).windowInstance == u"krvdesk"_s;
            })) {
            QTest::qFail("the desk window did not come to the front", __FILE__, __LINE__);
            return false;
        }

        stored.initProfiles(Product);
        onboard = stored.activeRef();
        gameProfile = addProfile(u"Game"_s, 1600, 4);
        otherProfile = addProfile(u"Other"_s, 3200, 5);
        if (stored.linkProgram(gameProfile, u"krvgame"_s)) {
            QTest::qFail("the game could not be linked", __FILE__, __LINE__);
            return false;
        }
        return true;
    }

    RecordRef addProfile(const QString& name, quint16 dpi, quint8 keyCode) {
        stored.createProfile(name, 0);
        const RecordRef ref = stored.refAt(int(stored.profiles().size()) - 1);
        stored.editProfile(ref, [dpi, keyCode](ProfileRecord& profile) {
            profile.defaultConfig.dpi1_value = dpi;
            profile.mouseKeys[1].setFunction(
                ButtonFunction{quint8(ButtonFunctionType::Keyboard), 0, keyCode, 0});
        });
        return ref;
    }

    void plug() {
        device = access.plug(Connection::Cable);
        onboardDpi = heldConfiguration(device->mouse()).dpi1_value;
    }
    void startMice() {
        mice.start();
        QTest::qWait(0);
        QTRY_VERIFY(!mice.isRefreshing());
    }
    void startSwitcher() {
        switcher = std::make_unique<ProgramSwitcher>(*watcher, mice, settings);
        followed = std::make_unique<QSignalSpy>(switcher.get(), &ProgramSwitcher::frontFollowed);
        failed = std::make_unique<QSignalSpy>(switcher.get(), &ProgramSwitcher::switchFailed);
    }

    // Brings the window to the front and returns once the switcher has acted on it.
    bool bringToFront(xcb_window_t window, const QString& windowClass) {
        followed->clear();
        desktop.activate(window);
        return QTest::qWaitFor([&] {
            return watcher->current().value_or(ForegroundProgram()).windowClass == windowClass &&
                   !followed->isEmpty();
        });
    }

    // The profile in use, as the mark in the stored list and the mouse's blocks tell it.
    QString inUse() {
        const RecordRef active = stored.activeRef();
        const std::optional<ProfileRecord> profile = stored.find(active);
        const quint16 dpi = heldConfiguration(device->mouse()).dpi1_value;
        const QList<MouseKey> buttons = heldButtons(device->mouse());
        const bool held =
            profile && buttons.size() > 1 &&
            (active == onboard ? dpi == onboardDpi
                               : dpi == profile->defaultConfig.dpi1_value &&
                                     buttons.at(1).function() == profile->mouseKeys.at(1).function());
        return held ? active.name : u"%1 marked, the mouse holds dpi %2"_s.arg(active.name).arg(dpi);
    }

    TrayMice mice;
    VirtualDesktop desktop;
    std::unique_ptr<X11ForegroundWatcher> watcher;
    std::unique_ptr<ProgramSwitcher> switcher;
    std::unique_ptr<QSignalSpy> followed;
    std::unique_ptr<QSignalSpy> failed;
    ProfileStore stored{settings};
    SimulatedHidDevice* device = nullptr;
    quint16 onboardDpi = 0;
    xcb_window_t game = XCB_WINDOW_NONE;
    xcb_window_t desk = XCB_WINDOW_NONE;
    xcb_window_t secondGame = XCB_WINDOW_NONE;
    RecordRef onboard;
    RecordRef gameProfile;
    RecordRef otherProfile;
};

const QString Xmessage = u"Xmessage"_s;
const QString SecondGame = u"KrvSecond"_s;

} // namespace

// The switcher on a real X desktop and the virtual mouse, through the tray's sessions.
class ProgramSwitcherTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void theGameBringsItsProfileAndLeavingBringsTheOneBefore();
    void aUsersChoiceStaysUntilTheGameLeaves_data();
    void aUsersChoiceStaysUntilTheGameLeaves();
    void aMousePluggedInWhileTheGameIsInFrontSwitches();
    void aFailedLoadIsToldOnceAndNotRetriedWhileTheGameStays();
};

void ProgramSwitcherTest::theGameBringsItsProfileAndLeavingBringsTheOneBefore() {
    SwitchRig rig;
    if (!rig.setUp())
        return;
    rig.plug();
    rig.startMice();
    rig.startSwitcher();
    QCOMPARE(rig.inUse(), rig.onboard.name);

    QVERIFY(rig.bringToFront(rig.game, Xmessage));
    QTRY_COMPARE(rig.inUse(), u"Game"_s);
    QVERIFY(rig.bringToFront(rig.desk, Xmessage));
    QTRY_COMPARE(rig.inUse(), rig.onboard.name);

    // A restart while the game is in front: the profile from before still comes back after it.
    QVERIFY(rig.bringToFront(rig.game, Xmessage));
    QTRY_COMPARE(rig.inUse(), u"Game"_s);
    rig.startSwitcher();
    QVERIFY(rig.bringToFront(rig.desk, Xmessage));
    QTRY_COMPARE(rig.inUse(), rig.onboard.name);
    QVERIFY(rig.failed->isEmpty());
}

void ProgramSwitcherTest::aUsersChoiceStaysUntilTheGameLeaves_data() {
    QTest::addColumn<bool>("inTheWindow");
    QTest::newRow("in the tray") << false;
    QTest::newRow("in the window's profile panel") << true;
}

void ProgramSwitcherTest::aUsersChoiceStaysUntilTheGameLeaves() {
    QFETCH(bool, inTheWindow);
    SwitchRig rig;
    if (!rig.setUp())
        return;
    rig.plug();
    rig.startMice();
    rig.startSwitcher();
    // The tray marks a profile the game brought, and only that.
    TrayIcon icon;
    TrayController tray(icon, &rig.mice, rig.language,
                        AutostartEntry(rig.dir.filePath(u"autostart"_s), u"krv512qx.desktop"_s),
                        u"krv512qx"_s);
    tray.setSwitcher(rig.switcher.get());
    const auto shownInUse = [&tray] {
        const TrayMenuContent::Mouse mouse = tray.content().mice.value(0);
        return mouse.profiles.value(mouse.activeProfile).name;
    };
    QCOMPARE(shownInUse(), u"Onboard configuration"_s);
    QVERIFY(rig.bringToFront(rig.game, Xmessage));
    QTRY_COMPARE(rig.inUse(), u"Game"_s);
    QTRY_COMPARE(shownInUse(), u"Game (automatic)"_s);

    if (inTheWindow) {
        const std::unique_ptr<DeviceSession> window(rig.newSession());
        const QList<HidFilter> filters{HidRegistry::CommandInterface};
        QVERIFY(QCoro::waitFor(window->connectMouse(filters, Product)));
        QCOMPARE(QCoro::waitFor(ProfileActions::activate(*window, rig.otherProfile)), std::nullopt);
    } else {
        QCOMPARE(QCoro::waitFor(rig.mice.activate(Product, rig.otherProfile)), std::nullopt);
    }
    QTRY_COMPARE(rig.inUse(), u"Other"_s);
    QTRY_COMPARE(shownInUse(), u"Other"_s);

    // Another window of the game: it is still in front.
    QVERIFY(rig.bringToFront(rig.secondGame, SecondGame));
    QCOMPARE(rig.inUse(), u"Other"_s);
    // The game leaves: the profile from before the game, not the one chosen over it.
    QVERIFY(rig.bringToFront(rig.desk, Xmessage));
    QTRY_COMPARE(rig.inUse(), rig.onboard.name);
    QTRY_COMPARE(shownInUse(), u"Onboard configuration"_s);
    // Back in front, the game brings its profile again.
    QVERIFY(rig.bringToFront(rig.game, Xmessage));
    QTRY_COMPARE(rig.inUse(), u"Game"_s);
}

void ProgramSwitcherTest::aMousePluggedInWhileTheGameIsInFrontSwitches() {
    SwitchRig rig;
    if (!rig.setUp())
        return;
    rig.startMice();
    rig.startSwitcher();
    QVERIFY(rig.bringToFront(rig.game, Xmessage));

    rig.plug();
    QTRY_COMPARE(rig.inUse(), u"Game"_s);
    QVERIFY(rig.bringToFront(rig.desk, Xmessage));
    QTRY_COMPARE(rig.inUse(), rig.onboard.name);
}

// Not tried again while the game and the mouse stay; a mouse that comes again (plugged in, back in range) is
// tried once more, as is a game that comes to the front again.
void ProgramSwitcherTest::aFailedLoadIsToldOnceAndNotRetriedWhileTheGameStays() {
    SwitchRig rig;
    if (!rig.setUp())
        return;
    rig.plug();
    rig.startMice();
    rig.startSwitcher();
    rig.device->setSilent(true);
    QVERIFY(rig.bringToFront(rig.game, Xmessage));
    QTRY_COMPARE(rig.failed->size(), 1);
    QCOMPARE(rig.failed->first(), (QList<QVariant>{Product, u"Game"_s, u"profileNotReached"_s}));
    QTRY_VERIFY(!rig.mice.mice().value(0).activating);
    rig.device->setSilent(false);
    QCOMPARE(rig.inUse(), rig.onboard.name);

    // The game stays in front: the mouse answers again, but no load is tried.
    QVERIFY(rig.bringToFront(rig.secondGame, SecondGame));
    QCOMPARE(rig.failed->size(), 1);
    QVERIFY(!rig.mice.mice().value(0).activating);
    QCOMPARE(rig.inUse(), rig.onboard.name);

    // Once it has left, coming back tries again.
    QVERIFY(rig.bringToFront(rig.desk, Xmessage));
    QVERIFY(rig.bringToFront(rig.game, Xmessage));
    QTRY_COMPARE(rig.inUse(), u"Game"_s);
    QCOMPARE(rig.failed->size(), 1);

    // It fails again; the mouse is unplugged and plugged in again with the game still in front.
    QVERIFY(rig.bringToFront(rig.desk, Xmessage));
    QTRY_COMPARE(rig.inUse(), rig.onboard.name);
    rig.device->setSilent(true);
    QVERIFY(rig.bringToFront(rig.game, Xmessage));
    QTRY_COMPARE(rig.failed->size(), 2);
    QTRY_VERIFY(!rig.mice.mice().value(0).activating);
    const VirtualMouse mouse = rig.device->mouse();
    rig.access.unplug(rig.device);
    QTRY_VERIFY(rig.mice.mice().isEmpty());
    rig.device = rig.access.plug(mouse);
    QTRY_COMPARE(rig.inUse(), u"Game"_s);
    QCOMPARE(rig.failed->size(), 2);
}

QTEST_MAIN(ProgramSwitcherTest)
#include "programswitchertest.moc"
