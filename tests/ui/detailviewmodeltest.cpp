/*
 * Drives the detail screen's view model without a window, on a simulated bus where mice are
 * plugged, unplugged or silenced. The bus changes reach the model through the rig's monitor, and
 * the model answers by connecting its session, dropping the mouse or calling the go-back callback,
 * which the Detail helper counts. Connecting is asynchronous, so tests poll for its outcome, while
 * a removal is checked at once. The rig is declared before the Detail in each test because the
 * model refers to the rig's monitor and must be destroyed first.
 */
#include "ui/detail/detailviewmodel.h"

#include "devicerig.h"
#include "protocol/deviceinfo.h"
#include "session/device/devicesession.h"
#include "session/profilestore.h"
#include "ui/detail/batterypicture.h"
#include "ui/detail/dpi/dpitabviewmodel.h"
#include "ui/home/homeviewmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using Connection = VirtualMouse::Connection;

namespace {

// A detail screen on the rig; going back is counted.
struct Detail {
    // The callback captures this, so a Detail has to stay at its address for as long as its model
    // lives.
    Detail(DeviceRig& rig, const QString& productName)
        : model(std::make_unique<DetailViewModel>(
              rig.newSession(), rig.monitor, nullptr, [this] { ++backs; }, productName)) {}

    DeviceSession& session() const { return *model->session(); }

    // Declared before the model, so it is initialized before the model can call back and is still
    // there while the model is destroyed.
    int backs = 0;
    std::unique_ptr<DetailViewModel> model;
};

} // namespace

class DetailViewModelTest : public QObject {
    Q_OBJECT

private slots:
    void connectsOnEntry_data();
    void connectsOnEntry();
    void waitsWithoutAMouseAndConnectsOnArrival();
    void arrivalWhileConnectedConnectsAgain();
    void removalForgetsTheMouseAndGoesBack();
    void tabChoiceSelectsKnownTabsOnly();
    void modelNameBadgeAndBattery();
    void batteryPictures_data();
    void batteryPictures();
    void closedWhileWaitingOnASilentMouse();
};

void DetailViewModelTest::connectsOnEntry_data() {
    QTest::addColumn<QString>("productName");
    QTest::addColumn<QString>("connectedName");
    // Without a name the session's rule picks the cabled mouse (the lowest vendor id).
    QTest::newRow("named receiver") << QStringLiteral("USB DONGLE") << QStringLiteral("USB DONGLE");
    QTest::newRow("named cable") << QStringLiteral("KRV512QX") << QStringLiteral("KRV512QX");
    QTest::newRow("no name") << QString() << QStringLiteral("KRV512QX");
}

void DetailViewModelTest::connectsOnEntry() {
    QFETCH(QString, productName);
    QFETCH(QString, connectedName);
    DeviceRig rig;
    // Both mice are attached, so the name alone decides which of the two is opened.
    rig.access.plug(Connection::Cable);
    rig.access.plug(Connection::Receiver);
    Detail detail(rig, productName);
    QCOMPARE(detail.model->productName(), productName);
    // Only a named entry raises the flag; the empty-name rule does not consult it.
    QCOMPARE(detail.model->connecting(), !productName.isEmpty());
    // The open connection is waited for first, because with an empty name connecting() is false
    // from the start and tells nothing about progress.
    QTRY_VERIFY(detail.session().connection().isOpen());
    QCOMPARE(detail.session().state().deviceName(), connectedName);
    QTRY_VERIFY(!detail.model->connecting());
    QVERIFY(rig.monitor.isMonitoring());
    QCOMPARE(detail.backs, 0);
}

void DetailViewModelTest::waitsWithoutAMouseAndConnectsOnArrival() {
    DeviceRig rig;
    Detail detail(rig, QStringLiteral("KRV512QX"));
    // With nothing plugged the attempt ends without a mouse, and the flag drops although no
    // connection was made.
    QTRY_VERIFY(!detail.model->connecting());
    QVERIFY(!detail.model->mouseConnected());
    QSignalSpy shown(detail.model.get(), &DetailViewModel::mouseConnectedChanged);

    // No call to the model follows: the arrival alone has to start the connection.
    rig.access.plug(Connection::Cable);
    QTRY_VERIFY(detail.model->mouseConnected());
    QVERIFY(!shown.isEmpty());
    QCOMPARE(detail.session().state().deviceName(), QStringLiteral("KRV512QX"));
}

void DetailViewModelTest::arrivalWhileConnectedConnectsAgain() {
    DeviceRig rig;
    rig.access.plug(Connection::Receiver);
    Detail detail(rig, QStringLiteral("USB DONGLE"));
    QTRY_VERIFY(detail.session().connection().isOpen());
    // The first connect must be over before the spy starts, or its own mouseChanged could pass for
    // the replacement.
    QTRY_VERIFY(!detail.model->connecting());
    QSignalSpy replaced(&detail.session().connection(), &DeviceConnection::mouseChanged);

    // With both attached, the empty-name rule of the new connection opens the cabled mouse.
    rig.access.plug(Connection::Cable);
    QTRY_COMPARE(detail.session().state().deviceName(), QStringLiteral("KRV512QX"));
    // At least one, since losing the old mouse and taking the new one may be signalled separately.
    QVERIFY(replaced.count() >= 1);
    QVERIFY(detail.session().connection().isOpen());
}

void DetailViewModelTest::removalForgetsTheMouseAndGoesBack() {
    DeviceRig rig;
    rig.access.plug(Connection::Cable);
    SimulatedHidDevice* receiver = rig.access.plug(Connection::Receiver);
    Detail detail(rig, QStringLiteral("KRV512QX"));
    QTRY_VERIFY(detail.session().connection().isOpen());

    // Any removal counts, also of the device that is not the connected one.
    rig.access.unplug(receiver);
    // Checked without waiting: the removal must have taken effect by the time unplug returns.
    QVERIFY(!detail.session().connection().isOpen());
    QCOMPARE(detail.session().connection().mouse(), nullptr);
    QCOMPARE(detail.backs, 1);
    QVERIFY(!rig.monitor.isMonitoring());

    // Asking to go back runs the same callback as the removal did, so the count moves from 1 to 2.
    detail.model->goBack();
    QCOMPARE(detail.backs, 2);
}

void DetailViewModelTest::tabChoiceSelectsKnownTabsOnly() {
    DeviceRig rig;
    Detail detail(rig, QString());
    // Checks the model's consistency for as long as it lives and reports a violation as a test
    // failure.
    QAbstractItemModelTester tester(detail.model->tabs(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(detail.model->selectedTab(), QStringLiteral("mousekey"));

    // Each row brings its view, the view model made for it on this screen's session, and one of its own.
    QStringList keys;
    // A set drops duplicates: if two of the four tabs shared a view model, its size would be 3 and
    // the comparison with the keys would fail.
    QSet<QObject*> viewModels;
    for (int row = 0; row < detail.model->tabs()->rowCount(); ++row) {
        const QModelIndex tab = detail.model->tabs()->index(row);
        keys << tab.data(DetailTabModel::KeyRole).toString();
        QVERIFY(tab.data(DetailTabModel::ViewRole).toString().endsWith(QStringLiteral(".qml")));
        viewModels << tab.data(DetailTabModel::ViewModelRole).value<QObject*>();
    }
    QCOMPARE(keys, (QStringList{QStringLiteral("mousekey"), QStringLiteral("mousedpi"),
                                QStringLiteral("mouseconfig"), QStringLiteral("mousesetting")}));
    QVERIFY(!viewModels.contains(nullptr));
    QCOMPARE(viewModels.size(), keys.size());
    QVERIFY(viewModels.contains(detail.model->tab<DpiTabViewModel>()));

    // Starts with mousedpi because mousekey is already selected, and choosing that first would
    // prove nothing.
    for (const QString& key : {QStringLiteral("mousedpi"), QStringLiteral("mousekey")}) {
        detail.model->selectTab(key);
        QCOMPARE(detail.model->selectedTab(), key);
    }
    // An unknown key leaves the last valid choice in place.
    detail.model->selectTab(QStringLiteral("light"));
    QCOMPARE(detail.model->selectedTab(), QStringLiteral("mousekey"));
}

void DetailViewModelTest::modelNameBadgeAndBattery() {
    DeviceRig rig;
    rig.access.plug(Connection::Cable);
    SimulatedHidDevice* receiver = rig.access.plug(Connection::Receiver);
    Detail detail(rig, QStringLiteral("USB DONGLE"));
    // Before the mode is read the badge shows the receiver.
    QVERIFY(!detail.model->wired());
    QTRY_VERIFY(!detail.model->connecting());
    // The model name comes from the mouse behind the receiver, not from the receiver's product
    // name "USB DONGLE".
    QCOMPARE(detail.model->modelName(), QStringLiteral("KRV512QX"));
    QVERIFY(!detail.model->wired());
    QVERIFY(!detail.session().profile()->profiles().isEmpty());

    QSignalSpy battery(detail.model.get(), &DetailViewModel::batteryPictureChanged);
    receiver->reportBattery(60, true);
    QTRY_VERIFY(battery.count() > 0);
    // Charging takes precedence over the level: without it, 60 would fall in the 38 to 62 band and
    // show battery_50.
    QCOMPARE(detail.model->batteryPicture(), QStringLiteral(":/svgs/battery_charge.svg"));
    QCOMPARE(detail.model->battery(), 60);
}

void DetailViewModelTest::batteryPictures_data() {
    QTest::addColumn<int>("battery");
    QTest::addColumn<int>("chargeFlag");
    QTest::addColumn<QString>("picture");
    const auto row = [](int battery, int charge, const char* picture) {
        QTest::addRow("%d%%%s", battery, charge ? " charging" : "")
            << battery << charge << QStringLiteral(":/svgs/%1.svg").arg(QLatin1String(picture));
    };
    // The rows sit on both sides of the steps: 14 and 15, 37 and 38, 62 and 63. The step from
    // battery_75 to battery_100 is only narrowed down to between 63 and 88.
    row(0, 0, "battery_5");
    row(14, 0, "battery_5");
    row(15, 0, "battery_25");
    row(37, 0, "battery_25");
    row(38, 0, "battery_50");
    row(62, 0, "battery_50");
    row(63, 0, "battery_75");
    row(88, 0, "battery_100");
    row(100, 0, "battery_100");
    // A charge flag other than 0 selects the charging picture at a low level as well as at a full
    // one; both 1 and 2 count.
    row(5, 1, "battery_charge");
    row(100, 2, "battery_charge");
}

void DetailViewModelTest::batteryPictures() {
    QFETCH(int, battery);
    QFETCH(int, chargeFlag);
    QFETCH(QString, picture);
    QCOMPARE(BatteryPicture::forLevel(battery, chargeFlag), picture);
    // A correct path is not enough: the picture must also be among the resources built into the
    // program.
    QVERIFY(QFile::exists(picture));
}

void DetailViewModelTest::closedWhileWaitingOnASilentMouse() {
    DeviceRig rig;
    SimulatedHidDevice* mouse = rig.access.plug(Connection::Cable);
    mouse->setSilent(true);
    QSignalSpy asked(mouse, &HidDevice::outputReport);
    // Held by pointer so that the screen can be destroyed in the middle of the test.
    auto detail = std::make_unique<Detail>(rig, QStringLiteral("KRV512QX"));
    QVERIFY(detail->model->connecting());
    // The first request is out and unanswered.
    QTRY_VERIFY(!asked.isEmpty());
    QVERIFY(detail->model->connecting());

    // The screen goes while its session still waits for the first reply.
    detail.reset();
    QVERIFY(!rig.monitor.isMonitoring());
    // Lets the abandoned exchange run out, so that anything still touching the destroyed screen
    // would show up here.
    QVERIFY(rig.settle());

    // The mouse is still silent, so being listed at home does not depend on its answering. The new
    // screen also has to start the monitor again, which the destroyed one had stopped.
    const HomeViewModel home(
        rig.registry, rig.monitor, rig.newSession(), [](const QString&) {}, 40ms);
    QTRY_COMPARE(home.devices()->count(), 1);
    QVERIFY(rig.monitor.isMonitoring());
    rig.access.plug(Connection::Receiver);
    QTRY_COMPARE(home.devices()->count(), 2);
}

QTEST_MAIN(DetailViewModelTest)
#include "detailviewmodeltest.moc"
