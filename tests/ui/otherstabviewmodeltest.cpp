/*
 * Checks the factory reset and the firmware versions on the tab for other settings, using a
 * virtual mouse. A reset is asked for, confirmed with restore and ends with restoreFinished, whose
 * argument tells success from failure. Success closes the question and shows a toast; failure
 * leaves it open with an error. After either, the tests compare the mouse or the shown settings
 * with the stored profile, which must agree. The reset tests first write settings unlike the
 * factory's, so that a reset which did nothing would be noticed.
 */
#include "ui/detail/others/otherstabviewmodel.h"

#include "connecteddetail.h"
#include "session/device/devicesession.h"
#include "session/profilestore.h"
#include "ui/detail/performance/performancetabviewmodel.h"
#include "ui/shell/toastmodel.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using Connection = VirtualMouse::Connection;

namespace {

// Settings the factory's differ from in every field the tabs show.
void customise(MouseConfig& config) {
    // 0 is the value that the performance tab shows as never sleeping.
    config.sleep_light = 0;
    config.scroll_flag = 1;
    config.wakeup_flag = 0;
    config.report_rate = 1;
    config.dpi2_value = 4000;
    config.dpi_index = 3;
}

} // namespace

class OthersTabViewModelTest : public QObject {
    Q_OBJECT

private slots:
    void resetRestoresEveryTabAndTheCurrentProfile();
    void cancelChangesNothing();
    void resetThatDoesNotReachTheMouse_data();
    void resetThatDoesNotReachTheMouse();
    void firmwareVersions_data();
    void firmwareVersions();
};

void OthersTabViewModelTest::resetRestoresEveryTabAndTheCurrentProfile() {
    DeviceRig rig;
    // The long time is the success toast's: it goes by itself.
    ToastModel toasts(1h, 30ms);
    ConnectedDetail screen(rig, Connection::Receiver, &toasts);
    QVERIFY(screen.connect());
    ProfileStore& profiles = *screen.session().profile();
    QVERIFY(profiles.createProfile(QStringLiteral("second"), 0));
    // A copy, taken before the reset, to show later that a profile other than the current one is
    // left as it was.
    const ProfileRecord second = profiles.profiles().at(1);
    MouseConfig custom = *screen.session().shown().config();
    customise(custom);
    // waitFor runs the event loop until the write ends. The reset must start from settings that
    // were kept, or the later comparisons would prove little.
    QVERIFY(isKept(QCoro::waitFor(screen.session().writer().writeConfig(custom))));
    OthersTabViewModel& tab = *screen.detail->tab<OthersTabViewModel>();

    tab.askToRestore();
    QVERIFY(tab.confirmOpen());
    // The spy must exist before restore() is called, or it could miss the signal.
    QSignalSpy finished(&tab, &OthersTabViewModel::restoreFinished);
    tab.restore();
    // restore() returns while the reset is still running, so the busy state can be checked right
    // away.
    QVERIFY(tab.resetting());
    // A second press while it runs starts nothing.
    tab.restore();
    QVERIFY(finished.wait());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(!tab.resetting());
    QVERIFY(!tab.confirmOpen());
    QVERIFY(!tab.resetFailed());
    QCOMPARE(toasts.count(), 1);
    // The event loop does not run between the wait and these checks, so the toast's timer cannot
    // remove it while its fields are read.
    const QModelIndex toast = toasts.index(0);
    QCOMPARE(toast.data(ToastModel::TitleRole).toString(), QStringLiteral("restoreFactorySetting"));
    QCOMPARE(toast.data(ToastModel::DescriptionRole).toString(), QStringLiteral("mouseReset"));
    QCOMPARE(toast.data(ToastModel::StatusRole).toString(), QStringLiteral("success"));
    QCOMPARE(toast.data(ToastModel::PlacementRole).toString(), QStringLiteral("top"));
    QVERIFY(toast.data(ToastModel::ClosableRole).toBool());
    // This wait gives up after five seconds by default, so it passes only if the toast goes by the
    // 30 ms time and not by the hour.
    QTRY_COMPARE(toasts.count(), 0);

    // The expected values are read from the mouse itself, so the test holds no factory numbers of
    // its own.
    const DefaultConfig factory = *screen.session().connection().mouse()->loadDefaultConfig();
    const MouseConfig restored = *screen.session().shown().config();
    QCOMPARE(restored.sleep_light, factory.config.sleep_light);
    QCOMPARE(restored.dpi2_value, factory.config.dpi2_value);
    // The mouse, the stored profile and the session's shown settings must all have the restored
    // configuration.
    QCOMPARE(screen.onMouse(), restored);
    QCOMPARE(screen.currentProfile().defaultConfig, restored);
    QCOMPARE(screen.currentProfile().mouseKeys, factory.keys);
    QCOMPARE(screen.session().shown().keys(), factory.keys);
    QCOMPARE(profiles.profiles().at(1), second);

    // Another tab must follow the reset too, without being told by this one.
    const PerformanceTabViewModel& performance = *screen.detail->tab<PerformanceTabViewModel>();
    QCOMPARE(performance.sleepMinutes(), restored.sleep_light);
    QCOMPARE(performance.neverSleep(), restored.sleep_light == 0);
    QCOMPARE(performance.scrollDirection(), restored.scroll_flag);
    QCOMPARE(performance.wakeUp(), restored.wakeup_flag);
    QCOMPARE(performance.reportRate(), restored.report_rate);
}

void OthersTabViewModelTest::cancelChangesNothing() {
    DeviceRig rig;
    ToastModel toasts;
    ConnectedDetail screen(rig, Connection::Receiver, &toasts);
    QVERIFY(screen.connect());
    const QByteArray before = screen.device->mouse().configurationBlock();
    OthersTabViewModel& tab = *screen.detail->tab<OthersTabViewModel>();
    // Drops what connecting recorded, so that anything found later came from the question or its
    // cancelling.
    screen.records.clear();

    tab.askToRestore();
    tab.cancel();
    QVERIFY(!tab.confirmOpen());
    // Gives a write started by mistake the time to arrive before the comparison.
    QVERIFY(rig.settle());
    QCOMPARE(screen.device->mouse().configurationBlock(), before);
    QVERIFY(screen.records.isEmpty());
    QCOMPARE(toasts.count(), 0);
}

void OthersTabViewModelTest::resetThatDoesNotReachTheMouse_data() {
    QTest::addColumn<QString>("fault");
    // Unplugged after one write: the configuration reached the mouse, the buttons' reset did not.
    QTest::addColumn<bool>("configurationTaken");
    // The fault is either "silent" or "unplug" and a number, the writes let through first: "unplug
    // 1" splits at the space and the 1 is used.
    QTest::newRow("silent mouse") << u"silent"_s << false;
    QTest::newRow("unplugged before the reset") << u"unplug 0"_s << false;
    QTest::newRow("unplugged between its two writes") << u"unplug 1"_s << true;
}

void OthersTabViewModelTest::resetThatDoesNotReachTheMouse() {
    QFETCH(QString, fault);
    QFETCH(bool, configurationTaken);
    DeviceRig rig;
    ToastModel toasts;
    ConnectedDetail screen(rig, Connection::Receiver, &toasts);
    QVERIFY(screen.connect());
    MouseConfig custom = *screen.session().shown().config();
    customise(custom);
    QVERIFY(isKept(QCoro::waitFor(screen.session().writer().writeConfig(custom))));
    // Writes from the preparation must be over before the fault is set, or they would use up the
    // writes allowed before unplugging.
    QVERIFY(rig.settle());
    const ProfileRecord kept = screen.currentProfile();
    const QList<MouseKey> keys = screen.session().shown().keys();
    OthersTabViewModel& tab = *screen.detail->tab<OthersTabViewModel>();
    if (fault == QStringLiteral("silent"))
        screen.device->setSilent(true);
    else
        rig.access.unplugAfterWrites(screen.device, fault.split(QLatin1Char(' ')).at(1).toInt());

    tab.askToRestore();
    QSignalSpy finished(&tab, &OthersTabViewModel::restoreFinished);
    tab.restore();
    QVERIFY(finished.wait());
    QCOMPARE(finished.first().first().toBool(), false);
    // After a failure the question stays open with the error shown, and no toast appears.
    QVERIFY(tab.confirmOpen());
    QVERIFY(tab.resetFailed());
    QVERIFY(!tab.resetting());
    QCOMPARE(toasts.count(), 0);

    const ProfileRecord& stored = screen.currentProfile();
    // The buttons' reset did not get through in any of the cases, so the stored and the shown keys
    // stay as they were.
    QCOMPARE(stored.mouseKeys, kept.mouseKeys);
    QCOMPARE(screen.session().shown().keys(), keys);
    if (configurationTaken) {
        // A half-finished reset is kept as far as it got: the profile takes the configuration that
        // the mouse accepted, so the two do not drift apart.
        QCOMPARE(stored.defaultConfig, *screen.session().shown().config());
        QVERIFY(stored.defaultConfig != custom);
    } else {
        QCOMPARE(stored.defaultConfig, custom);
        QCOMPARE(*screen.session().shown().config(), custom);
    }

    // The user may cancel, and a new question starts without the old failure.
    tab.cancel();
    QVERIFY(!tab.confirmOpen());
    tab.askToRestore();
    QVERIFY(!tab.resetFailed());
}

void OthersTabViewModelTest::firmwareVersions_data() {
    QTest::addColumn<Connection>("connection");
    QTest::addColumn<bool>("receiverShown");
    QTest::newRow("cable") << Connection::Cable << false;
    QTest::newRow("receiver") << Connection::Receiver << true;
}

void OthersTabViewModelTest::firmwareVersions() {
    QFETCH(Connection, connection);
    QFETCH(bool, receiverShown);
    DeviceRig rig;
    ConnectedDetail screen(rig, connection);
    QVERIFY(screen.connect());
    const OthersTabViewModel& tab = *screen.detail->tab<OthersTabViewModel>();
    // The version may arrive after connecting, hence the wait. Two empty strings would also be
    // equal, so the next check rules that out.
    QTRY_COMPARE(tab.mouseVersion(), screen.session().state().deviceVersion());
    QVERIFY(!tab.mouseVersion().isEmpty());
    // Over the cable the receiver's version must be empty, whatever the session knows.
    QCOMPARE(tab.receiverVersion(), receiverShown ? screen.session().state().dongleVersion() : QString());
}

QTEST_MAIN(OthersTabViewModelTest)
#include "otherstabviewmodeltest.moc"
