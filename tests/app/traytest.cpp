#include "app/autostartentry.h"
#include "app/traycontroller.h"
#include "app/trayicon.h"
#include "app/traymice.h"
#include "devicerig.h"
#include "heldconfiguration.h"
#include "session/device/devicesession.h"
#include "session/profilestore.h"

#include <QAction>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QtTest>

using Qt::StringLiterals::operator""_s;
using Connection = VirtualMouse::Connection;

namespace {

// The tray as the program builds it, on the simulated bus with English texts and an autostart folder of
// its own.
struct TrayRig : DeviceRig {
    TrayRig()
        : DeviceRig(HidRegistry::DefaultReplyBound), mice(registry, settings, translator()),
          controller(icon, &mice, language,
                     AutostartEntry(dir.filePath(u"autostart"_s), u"krv512qx.desktop"_s),
                     u"/opt/KRV 512/krv512qx"_s),
          notified(&controller, &TrayController::notified) {}

    Translate translator() {
        return [this](const QString& key) { return language.t(key); };
    }

    void start() {
        mice.start();
        settleMice();
    }
    void settleMice() {
        QTest::qWait(0);
        QTRY_VERIFY(!mice.isRefreshing());
    }

    // The menu as lines: text, then "checked", "off" (disabled) or nothing.
    QStringList menu() const {
        QStringList lines;
        for (const QAction* action : icon.menu()->actions()) {
            if (action->isSeparator())
                continue;
            QString line = action->text();
            if (!action->isEnabled())
                line += u" (off)"_s;
            else if (action->isChecked())
                line += u" (checked)"_s;
            lines << line;
        }
        return lines;
    }

    QAction* action(const QString& id) const { return icon.menu()->findChild<QAction*>(id); }

    // The first present mouse's battery; none while no mouse is present. Not through QList::value(): at -O2
    // GCC 12 takes the copy of its default TrayMouse for a read of the unset battery (-Wmaybe-uninitialized).
    std::optional<int> firstBattery() const {
        const QList<TrayMouse> present = mice.mice();
        return present.isEmpty() ? std::nullopt : present.first().battery;
    }

    // Every notification given so far, oldest first.
    QStringList notifications() const {
        QStringList texts;
        for (const QList<QVariant>& signal : notified)
            texts << signal.at(0).toString() + u" | "_s + signal.at(1).toString();
        return texts;
    }

    TrayIcon icon;
    TrayMice mice;
    TrayController controller;
    QSignalSpy notified;
};

} // namespace

class TrayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void theMenuFollowsTheMiceAndTheirProfiles();
    void aProfileChosenInTheMenuIsLoadedIntoTheMouse();
    void lowBatteryIsToldOncePerThreshold();
    void startAtLoginWritesAndRemovesTheEntry();
    void aWindowReadingTheSameMouseMeanwhile();
};

void TrayTest::aWindowReadingTheSameMouseMeanwhile() {
    TrayRig rig;
    rig.access.plug(Connection::Cable)->mouse().setBattery(70, false);
    const std::unique_ptr<DeviceSession> window(rig.newSession());
    const QList<HidFilter> filters{HidRegistry::CommandInterface};
    QCoro::Task<bool> connecting = window->connectMouse(filters);
    rig.start();
    QVERIFY(QCoro::waitFor(std::move(connecting)));
    QCOMPARE(window->state().battery(), 70);
    QCOMPARE(rig.firstBattery(), std::optional<int>(70));
}

void TrayTest::theMenuFollowsTheMiceAndTheirProfiles() {
    TrayRig rig;
    rig.start();
    QCOMPARE(rig.menu(), (QStringList{u"No mouse connected (off)"_s, u"Start at login"_s, u"Quit"_s}));
    QCOMPARE(rig.icon.icon()->toolTip(), u"KRV512QX"_s);

    SimulatedHidDevice* cable = rig.access.plug(Connection::Cable);
    cable->mouse().setBattery(64, true);
    rig.settleMice();
    rig.access.plug(Connection::Receiver)->mouse().setBattery(0, false);
    rig.settleMice();
    QCOMPARE(rig.menu(),
             (QStringList{u"KRV512QX: battery 64%, charging (off)"_s, u"Onboard configuration (checked)"_s,
                          u"USB DONGLE: battery unknown (off)"_s, u"Onboard configuration (checked)"_s,
                          u"Start at login"_s, u"Quit"_s}));
    QCOMPARE(rig.icon.icon()->toolTip(),
             u"KRV512QX\nKRV512QX: battery 64%, charging\nUSB DONGLE: battery unknown"_s);

    // A profile made elsewhere (the window, the command line) and the interface's language show at once.
    ProfileStore other(rig.settings);
    other.initProfiles(u"KRV512QX"_s);
    QVERIFY(other.createProfile(u"Game"_s, 0));
    rig.language.changeLanguage(u"zh_CN"_s);
    QTRY_COMPARE(rig.menu().mid(0, 3),
                 (QStringList{u"KRV512QX：电量 64%，充电中 (off)"_s, u"板载配置 (checked)"_s, u"Game"_s}));
    QCOMPARE(rig.menu().last(), u"退出"_s);
    rig.language.changeLanguage(u"en_US"_s);
    QCOMPARE(rig.menu().last(), u"Quit"_s);
    // The shell command still relabels the quit item alone.
    rig.controller.setQuitLanguage(u"zh_CN"_s);
    QCOMPARE(rig.menu().last(), u"退出"_s);

    rig.access.unplug(cable);
    rig.settleMice();
    QCOMPARE(rig.menu().first(), u"USB DONGLE: battery unknown (off)"_s);
    QCOMPARE(rig.mice.mice().size(), 1);
}

void TrayTest::aProfileChosenInTheMenuIsLoadedIntoTheMouse() {
    TrayRig rig;
    SimulatedHidDevice* device = rig.access.plug(Connection::Cable);
    rig.start();
    ProfileStore other(rig.settings);
    other.initProfiles(u"KRV512QX"_s);
    QVERIFY(other.createProfile(u"Game"_s, 0));
    ProfileRecord game = other.profiles().at(1);
    game.defaultConfig.dpi1_value = 1600;
    game.mouseKeys[1].setFunction(ButtonFunction{quint8(ButtonFunctionType::Keyboard), 0, 4, 0});
    QVERIFY(other.setProfiles([&game](QList<ProfileRecord> stored) {
        stored[1] = game;
        return stored;
    }));
    QTRY_VERIFY(rig.action(TrayIcon::profileId(u"KRV512QX"_s, 1)));

    rig.action(TrayIcon::profileId(u"KRV512QX"_s, 1))->trigger();
    // Its profiles wait while it is loaded.
    QCOMPARE(rig.menu().at(1), u"Onboard configuration (off)"_s);
    QTRY_COMPARE(rig.menu().at(2), u"Game (checked)"_s);
    QCOMPARE(heldConfiguration(device->mouse()).dpi1_value, 1600);
    const QList<MouseKey> held = heldButtons(device->mouse());
    QVERIFY(held.size() > 1);
    QCOMPARE(held.at(1).function(), game.mouseKeys.at(1).function());
    QTRY_COMPARE(other.activeIndex(), 1);
    QVERIFY(rig.notifications().isEmpty());

    // A mouse that does not take it keeps the profile in use, and the user hears of it.
    device->setSilent(true);
    rig.action(TrayIcon::profileId(u"KRV512QX"_s, 0))->trigger();
    QTRY_COMPARE(rig.notifications(),
                 QStringList{u"Switch failed | The profile did not reach the mouse. Check its connection and "
                             "try again."_s});
    QCOMPARE(rig.menu().at(2), u"Game (checked)"_s);
    QCOMPARE(other.activeIndex(), 1);
    device->setSilent(false);
}

void TrayTest::lowBatteryIsToldOncePerThreshold() {
    TrayRig rig;
    SimulatedHidDevice* device = rig.access.plug(Connection::Receiver);
    device->mouse().setBattery(40, false);
    rig.start();
    const QString low = u"USB DONGLE: battery low | The battery is at %1%. Charge the mouse soon."_s;
    const QString critical =
        u"USB DONGLE: battery low | The battery is at %1%. The mouse will switch off soon: charge it now."_s;

    const struct {
        int level;
        bool charging;
        QStringList told;
    } steps[] = {
        {16, false, {}},
        {15, false, {low.arg(15)}},
        {12, false, {}},
        {5, false, {critical.arg(5)}},
        {3, false, {}},
        // Charging above both thresholds makes both warn again.
        {30, true, {}},
        {14, false, {low.arg(14)}},
    };
    QStringList told;
    for (const auto& step : steps) {
        device->reportBattery(quint8(step.level), step.charging);
        QTRY_COMPARE(rig.firstBattery(), std::optional<int>(step.level));
        told << step.told;
        QCOMPARE(rig.notifications(), told);
    }

    // A reconnect does not repeat a warning.
    rig.access.unplug(device);
    rig.settleMice();
    device = rig.access.plug(Connection::Receiver);
    device->mouse().setBattery(13, false);
    rig.settleMice();
    QCOMPARE(rig.firstBattery(), std::optional<int>(13));
    QCOMPARE(rig.notifications(), told);
    device->reportBattery(4, false);
    told << critical.arg(4);
    QTRY_COMPARE(rig.notifications(), told);
}

void TrayTest::startAtLoginWritesAndRemovesTheEntry() {
    TrayRig rig;
    rig.start();
    const QString path = rig.dir.filePath(u"autostart/krv512qx.desktop"_s);

    rig.action(TrayIcon::StartAtLoginId)->trigger();
    QVERIFY(rig.action(TrayIcon::StartAtLoginId)->isChecked());
    QFile entry(path);
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QVERIFY(entry.readAll().contains(R"(Exec="/opt/KRV 512/krv512qx" --hidden)"));
    entry.close();

    rig.action(TrayIcon::StartAtLoginId)->trigger();
    QVERIFY(!rig.action(TrayIcon::StartAtLoginId)->isChecked());
    QVERIFY(!QFile::exists(path));

    // A folder that cannot hold the entry: the user is told, and the mark stays off.
    QVERIFY(QDir(rig.dir.path()).rmdir(u"autostart"_s));
    QFile blocker(rig.dir.filePath(u"autostart"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    rig.action(TrayIcon::StartAtLoginId)->trigger();
    QVERIFY(!rig.action(TrayIcon::StartAtLoginId)->isChecked());
    const QStringList told = rig.notifications();
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().startsWith(u"Start at login | Start at login could not be changed: "_s),
             qPrintable(told.first()));
}

QTEST_MAIN(TrayTest)
#include "traytest.moc"
