/*
 * Runs the home screen's model on a simulated rig and checks when it lists devices, what its cards
 * show, which route a click asks for and how access to new devices is granted. In Home the
 * debounce moves only through pass(), while listings finish in the real event loop and are awaited
 * with the QTRY macros. The main measure is rig.access.listings: a new screen lists once at once
 * and once more after the debounce, so several tests bring the count to 2 before they provoke
 * anything else.
 */
#include "ui/home/homeviewmodel.h"

#include "devicerig.h"
#include "sim/manualscheduler.h"
#include "ui/detail/detailroute.h"
#include "ui/home/grantchooser.h"
#include "ui/shell/router.h"

#include <QAbstractItemModelTester>
#include <QCoro/QCoroTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using Connection = VirtualMouse::Connection;

namespace {

// Divides evenly by 2 and 3, so the halves and thirds passed below add up to exactly one debounce.
constexpr auto Debounce = 150ms;

// A home screen on the rig, with the routes it asks for kept; its debounce runs on a clock the test moves.
struct Home {
    explicit Home(DeviceRig& rig, std::chrono::milliseconds debounce = Debounce)
        : model(std::make_unique<HomeViewModel>(
              rig.registry, rig.monitor, rig.newSession(),
              [this](const QString& target) { routes << target; }, debounce, scheduler)),
          tester(model->devices(), QAbstractItemModelTester::FailureReportingMode::QtTest) {}

    // The events already sent reach the screen, then the time passes.
    void pass(std::chrono::milliseconds time) {
        // Without this an event still in the queue would reach the screen after the clock had
        // moved, and its debounce would start too late.
        QCoreApplication::processEvents();
        scheduler.advance(time);
    }

    QStringList names() const {
        QStringList list;
        for (const HidDeviceEntry& device : model->devices()->devices())
            list << device.productName;
        return list;
    }

    // The order of these members matters: the model uses routes and scheduler, so they are built
    // before it and destroyed after it, and the tester, which watches the model's device list,
    // comes last.
    QStringList routes;
    ManualScheduler scheduler;
    std::unique_ptr<HomeViewModel> model;
    QAbstractItemModelTester tester;
};

} // namespace

class HomeViewModelTest : public QObject {
    Q_OBJECT

private slots:
    void listsAtOnceAndAgainAfterTheDebounce();
    void aBurstOfDeviceEventsGivesOneListing();
    void followsPluggingWhileAnotherScreenStoppedTheMonitor();
    void debounceDefaultsTo300Ms();
    void cardsShowTheNameOrUnknownDevice();
    void detailRouteCarriesTheNameEncodedOnce_data();
    void detailRouteCarriesTheNameEncodedOnce();
    void deviceWithoutNameOpensNothing();
    void grantThroughTheChooserListsAtOnce();
    void refusedOrCancelledGrantKeepsTheList();
    void closingEndsTheSubscriptions();
};

void HomeViewModelTest::listsAtOnceAndAgainAfterTheDebounce() {
    DeviceRig rig;
    rig.access.plug(Connection::Cable);
    Home home(rig);
    // The first listing runs at once and shows the card.
    QCOMPARE(rig.access.listings, 1);
    QTRY_COMPARE(home.model->devices()->count(), 1);
    // 75 ms fall short of the debounce and the next 75 ms just reach it. The 450 ms after that
    // show that the second listing arms no further one.
    home.pass(Debounce / 2);
    QCOMPARE(rig.access.listings, 1);
    home.pass(Debounce / 2);
    QTRY_COMPARE(rig.access.listings, 2);
    home.pass(Debounce * 3);
    QCOMPARE(rig.access.listings, 2);
    QVERIFY(!home.model->busy());
}

void HomeViewModelTest::aBurstOfDeviceEventsGivesOneListing() {
    DeviceRig rig;
    Home home(rig);
    home.pass(Debounce);
    QTRY_COMPARE(rig.access.listings, 2);
    QCOMPARE(home.model->devices()->count(), 0);

    // Each arrival reaches the screen twice (platform and monitor); three of them close together.
    SimulatedHidDevice* cable = rig.access.plug(Connection::Cable);
    // The three gaps of 50 ms add up to the full 150 ms, yet the count must still be 2 after them:
    // each event starts the wait anew instead of letting the first one run out. Only the whole
    // debounce passed after the unplugging brings the third listing.
    home.pass(Debounce / 3);
    rig.access.plug(Connection::Receiver);
    home.pass(Debounce / 3);
    rig.access.unplug(cable);
    home.pass(Debounce / 3);
    QCOMPARE(rig.access.listings, 2);
    home.pass(Debounce);
    QTRY_COMPARE(rig.access.listings, 3);
    home.pass(Debounce * 3);
    QCOMPARE(rig.access.listings, 3);
    QCOMPARE(home.names(), QStringList{QStringLiteral("USB DONGLE")});
}

void HomeViewModelTest::followsPluggingWhileAnotherScreenStoppedTheMonitor() {
    DeviceRig rig;
    Home home(rig);
    home.pass(Debounce);
    QTRY_COMPARE(rig.access.listings, 2);
    // The shared flag is off; the platform's own events still reach the screen.
    rig.monitor.stopMonitoring();
    rig.access.plug(Connection::Cable);
    home.pass(Debounce);
    QTRY_COMPARE(home.model->devices()->count(), 1);
    // Two listings from the start and one for the plugging.
    QCOMPARE(rig.access.listings, 3);
}

void HomeViewModelTest::debounceDefaultsTo300Ms() {
    DeviceRig rig;
    // Leaves out the debounce argument, so the constructor's own default is what gets compared.
    const HomeViewModel model(rig.registry, rig.monitor, rig.newSession(), [](const QString&) {});
    QCOMPARE(model.debounceMs(), 300);
}

void HomeViewModelTest::cardsShowTheNameOrUnknownDevice() {
    DeviceRig rig;
    rig.access.plug(Connection::Cable);
    rig.plugNamed(QString(), QStringLiteral("nameless"));
    Home home(rig);
    QTRY_COMPARE(home.model->devices()->count(), 2);
    const DeviceListModel& cards = *home.model->devices();
    QCOMPARE(cards.data(cards.index(0), DeviceListModel::LabelRole).toString(), QStringLiteral("KRV512QX"));
    QCOMPARE(cards.data(cards.index(1), DeviceListModel::LabelRole).toString(), QStringLiteral("未知设备"));
    QCOMPARE(cards.data(cards.index(1), DeviceListModel::ProductNameRole).toString(), QString());
    // The fallback is for the label alone: the product name stays empty, so the card needs a key
    // that doesn't rest on the name.
    QVERIFY(!cards.data(cards.index(1), DeviceListModel::KeyRole).toString().isEmpty());
}

void HomeViewModelTest::detailRouteCarriesTheNameEncodedOnce_data() {
    QTest::addColumn<QString>("productName");
    QTest::addColumn<QString>("query");
    // Reserved characters and each UTF-8 byte of the others are percent-encoded, the same set
    // encodeURIComponent escapes. A space must become %20 and a plus %2B, since a bare plus in a
    // query can be read as a space.
    QTest::newRow("receiver") << QStringLiteral("USB DONGLE") << QStringLiteral("productName=USB%20DONGLE");
    QTest::newRow("ampersand") << QStringLiteral("A&B=C+D") << QStringLiteral("productName=A%26B%3DC%2BD");
    QTest::newRow("chinese") << QStringLiteral("鼠标 K5")
                             << QStringLiteral("productName=%E9%BC%A0%E6%A0%87%20K5");
    QTest::newRow("unreserved") << QStringLiteral("a-b_c.d!e~f*g'h(i)")
                                << QStringLiteral("productName=a-b_c.d!e~f*g'h(i)");
    // Tells one encoding from two: encoded twice, the name would end in %2525.
    QTest::newRow("percent") << QStringLiteral("100%") << QStringLiteral("productName=100%25");
}

void HomeViewModelTest::detailRouteCarriesTheNameEncodedOnce() {
    QFETCH(QString, productName);
    QFETCH(QString, query);
    DeviceRig rig;
    rig.plugNamed(productName, QStringLiteral("named"));
    Home home(rig);
    QTRY_COMPARE(home.names(), QStringList{productName});

    home.model->openDeviceDetail(productName);
    QCOMPARE(home.routes, QStringList{QStringLiteral("/detail/?") + query});

    // The router decodes once; the detail screen reads the name as it was listed.
    Router router([](const QString&) { return Router::Page{}; });
    // The route is asked for with a slash before the query, and the router is expected to report
    // the path without it. The page factory can return an empty page because only route and query
    // are read.
    router.navigate(home.routes.first());
    QCOMPARE(router.route(), QStringLiteral("/detail"));
    QCOMPARE(DetailRoute::productName(router.query()), productName);
}

void HomeViewModelTest::deviceWithoutNameOpensNothing() {
    DeviceRig rig;
    Home home(rig);
    // The route callback runs inside this call, so an empty list right after it is conclusive.
    home.model->openDeviceDetail(QString());
    QVERIFY(home.routes.isEmpty());
}

void HomeViewModelTest::grantThroughTheChooserListsAtOnce() {
    // Declared before the rig, which is given its address, and so destroyed after it.
    GrantChooser chooser;
    // A bus whose devices still need the user's grant.
    DeviceRig rig(DeviceRig::ShortBound, SimulatedHidAccess::Grants::ThroughChooser);
    rig.access.setChooser(&chooser);
    rig.access.plug(Connection::Cable);
    rig.access.plug(Connection::Receiver);
    // Stretches each listing, so that a busy flag dropped before the listing ended would be caught
    // with no card on the screen.
    rig.access.listingPause = 20ms;
    // Ten seconds exceed the five that QTRY_VERIFY waits by default, so a listing that came only
    // through the debounce could not pass for the one the grant brings.
    const auto model = std::make_unique<HomeViewModel>(
        rig.registry, rig.monitor, rig.newSession(), [](const QString&) {}, 10s);
    QTRY_VERIFY(!model->busy());
    // Both mice are plugged in, but neither is granted yet, so the finished listing is empty.
    QCOMPARE(model->devices()->count(), 0);
    QVERIFY(!chooser.isOpen());

    QSignalSpy opened(&chooser, &GrantChooser::openChanged);
    model->requestDeviceAccess();
    QVERIFY(chooser.isOpen());
    QVERIFY(model->busy());
    const QVariantList candidates = chooser.candidates();
    QCOMPARE(candidates.size(), 2);
    // As the platform names it; the listing normalises the receiver's name.
    QVERIFY(candidates.at(1)
                .toMap()
                .value(QStringLiteral("name"))
                .toString()
                .contains(QStringLiteral("USB DONGLE")));
    // A second click while the dialog is up does nothing.
    model->requestDeviceAccess();
    QCOMPARE(opened.count(), 1);

    // The listing that follows the grant keeps the screen busy until the new card is there.
    QList<int> cardsWhenIdle;
    connect(model.get(), &HomeViewModel::busyChanged, this, [&] {
        if (!model->busy())
            cardsWhenIdle << model->devices()->count();
    });
    chooser.accept({1});
    QVERIFY(!chooser.isOpen());
    // No debounce: the new device is listed without waiting for the (long) timer.
    QTRY_VERIFY(!model->busy());
    // One entry means that busy fell once, and the 1 in it that the card was already there. Going
    // idle between grant and listing would have recorded a 0 first.
    QCOMPARE(cardsWhenIdle, QList<int>{1});
    QCOMPARE(model->devices()->devices().first().productName, QStringLiteral("USB DONGLE"));
}

void HomeViewModelTest::refusedOrCancelledGrantKeepsTheList() {
    DeviceRig rig;
    rig.access.plug(Connection::Cable);
    // This test never moves the scheduler's clock, so the debounced second listing can't come and
    // the count taken below changes only if a request lists again.
    Home home(rig, 10s);
    QTRY_COMPARE(home.model->devices()->count(), 1);
    const int listings = rig.access.listings;

    // No chooser: the platform refuses the request.
    home.model->requestDeviceAccess();
    QTRY_VERIFY(!home.model->busy());
    QCOMPARE(home.model->devices()->count(), 1);

    GrantChooser chooser;
    rig.access.setChooser(&chooser);
    home.model->requestDeviceAccess();
    QVERIFY(chooser.isOpen());
    chooser.cancel();
    QTRY_VERIFY(!home.model->busy());
    QCOMPARE(home.model->devices()->count(), 1);
    QCOMPARE(rig.access.listings, listings);
    // This chooser is declared after the rig and is destroyed first, so the rig must let go of its
    // address here.
    rig.access.setChooser(nullptr);
}

void HomeViewModelTest::closingEndsTheSubscriptions() {
    DeviceRig rig;
    Home home(rig);
    home.pass(Debounce);
    QTRY_COMPARE(rig.access.listings, 2);
    QVERIFY(rig.monitor.isMonitoring());
    home.model->close();
    QVERIFY(!rig.monitor.isMonitoring());
    rig.access.plug(Connection::Cable);
    // Gives a leftover subscription every chance: pending events are delivered and three debounces
    // pass.
    home.pass(Debounce * 3);
    QCOMPARE(rig.access.listings, 2);
    // No timer may be left waiting either, whether armed before the close or by the plugging after
    // it.
    QCOMPARE(home.scheduler.waiting(), 0);
}

QTEST_MAIN(HomeViewModelTest)
#include "homeviewmodeltest.moc"
