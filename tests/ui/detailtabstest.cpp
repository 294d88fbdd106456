/*
 * Opens the program's window on the receiver's detail screen before each test, then plays clicks
 * and key presses on items found by name. A test changes settings in the window and compares three
 * places that must agree: the record the session shows, the configuration the virtual mouse holds
 * and the current profile's record. A write may still be on its way when a click returns, so tests
 * settle the rig before they read the mouse. One rig serves one test: init builds and connects it,
 * cleanup settles and destroys it.
 */
#include "app/application.h"
#include "apprig.h"
#include "heldconfiguration.h"
#include "session/device/devicesession.h"
#include "session/profilestore.h"
#include "sim/simulatedhidaccess.h"
#include "ui/detail/detailviewmodel.h"
#include "ui/detail/others/otherstabviewmodel.h"
#include "ui/shell/router.h"
#include "ui/shell/toastmodel.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace Qt::StringLiterals;
using Connection = VirtualMouse::Connection;

// The performance and others tabs of the receiver's screen in the program's window, driven as a user drives
// them; what counts is what the virtual mouse and the profile store then hold.
class DetailTabsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void performanceTabWritesEachChoice();
    void factoryResetRefreshesTheTabs();
    void resetThatDoesNotReachTheMouseKeepsTheDialogOpen();
    void controlsAreNamedForScreenReaders_data();
    void controlsAreNamedForScreenReaders();

private:
    QQuickItem* item(const QString& name) const { return m_rig->item(name); }
    // False for an item that does not exist yet as well as for a hidden one, so it can be polled
    // while a page is still loading.
    bool shown(const QString& name) const { return item(name) && item(name)->isVisible(); }
    bool clickAtRest(const QString& name) const { return m_rig->clickAtRest(name); }
    DetailViewModel* detail() const;
    DeviceSession& session() const { return *detail()->session(); }
    SimulatedHidDevice* receiver() const;
    // What the receiver's mouse holds on board.
    MouseConfig onMouse() const;
    // A reference into the store's list, so copy the record if it is to be compared after a
    // change. The list must not be empty, which init waits for.
    const ProfileRecord& currentProfile() const;
    void openTab(const QString& key);

    std::unique_ptr<AppRig> m_rig;
};

void DetailTabsTest::init() {
    m_rig = std::make_unique<AppRig>();
    QVERIFY(m_rig->started());
    m_rig->app().router()->navigate(u"/detail?productName=USB DONGLE"_s);
    QTRY_VERIFY(shown(u"tab_mousekey"_s));
    // The order of the conditions matters: session() dereferences detail(), which may still be
    // null here. The tests later dereference the shown config and index the profile list without
    // asking again.
    QTRY_VERIFY(detail() && session().shown().config() && !session().profile()->profiles().isEmpty());
}

void DetailTabsTest::cleanup() {
    QVERIFY(m_rig->settle());
    m_rig.reset();
}

DetailViewModel* DetailTabsTest::detail() const {
    return m_rig->detail();
}

// Picks the device by its connection, not by its place on the bus, where other devices may be
// plugged too. The result is null without a receiver, and callers such as onMouse() dereference
// it, so they need one plugged.
SimulatedHidDevice* DetailTabsTest::receiver() const {
    for (SimulatedHidDevice* device : m_rig->bus().pluggedDevices()) {
        if (device->mouse().connection() == Connection::Receiver)
            return device;
    }
    return nullptr;
}

MouseConfig DetailTabsTest::onMouse() const {
    return heldConfiguration(receiver()->mouse());
}

const ProfileRecord& DetailTabsTest::currentProfile() const {
    return session().profile()->profiles().at(session().profileIndex());
}

void DetailTabsTest::openTab(const QString& key) {
    QVERIFY(clickAtRest(u"tab_"_s + key));
    QTRY_VERIFY(shown(u"panel_"_s + key));
}

void DetailTabsTest::performanceTabWritesEachChoice() {
    openTab(u"mouseconfig"_s);
    QTRY_VERIFY(shown(u"scroll_1"_s));
    // Compared with the session's record instead of a fixed state, so the check holds whichever
    // rate the mouse starts with.
    QCOMPARE(item(u"rate_3"_s)->property("checked").toBool(), session().shown().config()->report_rate == 3);

    // The number ending an item's name is the value it stores: scroll_1 gives scroll_flag 1,
    // wake_0 gives wakeup_flag 0 and rate_1 gives report_rate 1. neverSleep stores a sleep_light
    // of 0.
    QVERIFY(clickAtRest(u"scroll_1"_s));
    QVERIFY(clickAtRest(u"wake_0"_s));
    QVERIFY(clickAtRest(u"rate_1"_s));
    QVERIFY(clickAtRest(u"neverSleep"_s));
    QCOMPARE(session().shown().config()->sleep_light, 0);
    // The slider by keyboard: one step up from never-sleep, written when the key is let go.
    QQuickItem* slider = item(u"sleepSlider"_s);
    slider->forceActiveFocus();
    QTest::keyClick(m_rig->window(), Qt::Key_Right);

    QTRY_COMPARE(session().shown().config()->sleep_light, 1);
    QVERIFY(!item(u"neverSleep"_s)->property("checked").toBool());
    QCOMPARE(item(u"sleepValue"_s)->property("text").toString(), u"1 分钟"_s);
    // Copied once the last edit shows, so that the mouse and the profile are both held against the
    // same record.
    const MouseConfig written = *session().shown().config();
    QCOMPARE(written.scroll_flag, 1);
    QCOMPARE(written.wakeup_flag, 0);
    QCOMPARE(written.report_rate, 1);
    QVERIFY(m_rig->settle());
    QCOMPARE(onMouse(), written);
    QCOMPARE(currentProfile().defaultConfig, written);
    QVERIFY(item(u"rate_1"_s)->property("checked").toBool());
    QVERIFY(!item(u"rate_3"_s)->property("checked").toBool());
}

void DetailTabsTest::factoryResetRefreshesTheTabs() {
    openTab(u"mouseconfig"_s);
    QTRY_VERIFY(shown(u"scroll_1"_s));
    // Moves two settings away from their factory values, so that the reset has something visible
    // to undo.
    QVERIFY(clickAtRest(u"scroll_1"_s));
    QVERIFY(clickAtRest(u"neverSleep"_s));
    QCOMPARE(session().shown().config()->scroll_flag, 1);

    openTab(u"mousesetting"_s);
    QTRY_VERIFY(shown(u"factoryRecovery"_s));
    QVERIFY(clickAtRest(u"factoryRecovery"_s));
    QTRY_VERIFY(shown(u"dialogConfirm"_s));
    QVERIFY(clickAtRest(u"dialogConfirm"_s));

    QTRY_VERIFY(!shown(u"dialogConfirm"_s));
    ToastModel& toasts = *detail()->toasts();
    QCOMPARE(toasts.count(), 1);
    QCOMPARE(toasts.index(0).data(ToastModel::DescriptionRole).toString(), u"mouseReset"_s);
    // The expected values are the defaults the connected mouse itself loads, so no factory number
    // is repeated here.
    const DefaultConfig factory = *session().connection().mouse()->loadDefaultConfig();
    const MouseConfig restored = *session().shown().config();
    QCOMPARE(restored.scroll_flag, factory.config.scroll_flag);
    QCOMPARE(restored.sleep_light, factory.config.sleep_light);
    QVERIFY(m_rig->settle());
    QCOMPARE(onMouse(), restored);
    QCOMPARE(currentProfile().defaultConfig, restored);
    QCOMPARE(currentProfile().mouseKeys, factory.keys);

    openTab(u"mouseconfig"_s);
    QTRY_VERIFY(item(u"scroll_0"_s)->property("checked").toBool());
    // Holds only while the factory sleep_light is not 0, the value that neverSleep stores.
    QVERIFY(!item(u"neverSleep"_s)->property("checked").toBool());
    QCOMPARE(item(u"sleepValue"_s)->property("text").toString(), u"%1 分钟"_s.arg(restored.sleep_light));
}

void DetailTabsTest::resetThatDoesNotReachTheMouseKeepsTheDialogOpen() {
    openTab(u"mousesetting"_s);
    QTRY_VERIFY(shown(u"factoryRecovery"_s));
    // Has to be a copy: through the returned reference the record would later be compared with
    // itself.
    const ProfileRecord before = currentProfile();
    receiver()->setSilent(true);
    QVERIFY(clickAtRest(u"factoryRecovery"_s));
    QTRY_VERIFY(shown(u"dialogConfirm"_s));
    // Hidden before the attempt, which ties the message seen later to this confirmation.
    QVERIFY(!shown(u"resetFailure"_s));
    QVERIFY(clickAtRest(u"dialogConfirm"_s));

    QTRY_VERIFY(shown(u"resetFailure"_s));
    QVERIFY(shown(u"dialogConfirm"_s));
    // The button stays usable, so the user can try again from the same dialog.
    QVERIFY(item(u"dialogConfirm"_s)->isEnabled());
    QCOMPARE(detail()->toasts()->count(), 0);
    QCOMPARE(currentProfile(), before);

    QTest::keyClick(m_rig->window(), Qt::Key_Escape);
    QTRY_VERIFY(!shown(u"dialogConfirm"_s));
    QVERIFY(!detail()->tab<OthersTabViewModel>()->confirmOpen());
    receiver()->setSilent(false);
}

void DetailTabsTest::controlsAreNamedForScreenReaders_data() {
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("sleep slider") << u"mouseconfig"_s << u"sleepSlider"_s << QAccessible::Slider
                                  << u"休眠设置"_s;
    QTest::newRow("never sleep") << u"mouseconfig"_s << u"neverSleep"_s << QAccessible::CheckBox
                                 << u"永不休眠"_s;
    QTest::newRow("scroll direction")
        << u"mouseconfig"_s << u"scroll_1"_s << QAccessible::RadioButton << u"反向"_s;
    QTest::newRow("wake-up") << u"mouseconfig"_s << u"wake_0"_s << QAccessible::RadioButton << u"按键唤醒"_s;
    // Rate code 2 reads as 500 on screen: the item's name carries the code, its accessible name
    // the rate.
    QTest::newRow("polling rate") << u"mouseconfig"_s << u"rate_2"_s << QAccessible::RadioButton << u"500"_s;
    QTest::newRow("factory reset") << u"mousesetting"_s << u"factoryRecovery"_s << QAccessible::Button
                                   << u"恢复出厂"_s;
}

void DetailTabsTest::controlsAreNamedForScreenReaders() {
    QFETCH(QString, tab);
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    // Switches accessibility on from the test instead of relying on a screen reader to do so.
    QAccessible::setActive(true);
    openTab(tab);
    QTRY_VERIFY(shown(control));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item(control));
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    // The control must also be reachable with the Tab key, not just carry a name.
    QVERIFY(item(control)->activeFocusOnTab());
}

QTEST_MAIN(DetailTabsTest)
#include "detailtabstest.moc"
