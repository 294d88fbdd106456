#include "hid/commandqueue.h"
#include "hid/hidchannel.h"
#include "hid/hidhotplugmonitor.h"
#include "hid/hidregistry.h"
#include "hid/replybuffer.h"
#include "sim/answeringchooser.h"
#include "sim/manualclock.h"
#include "sim/simulatedhidaccess.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace std::chrono_literals;

namespace {

constexpr auto Bound = 60ms;

const QByteArray VersionFrame = QByteArray::fromHex("f003");
const QByteArray ReadButtonsFrame = QByteArray::fromHex("f008a50b2c");
const QByteArray ReadConfigFrame = QByteArray::fromHex("f00ea50b2e010101");

// The registry, queue and channel as the program runs them, on the simulated bus.
struct Bus {
    explicit Bus(const MonotonicClock& clock = MonotonicClock::system(),
                 SimulatedHidAccess::Grants grants = SimulatedHidAccess::Grants::All)
        : access(clock, grants), registry(access, clock, Bound) {
        access.setChooser(&chooser);
    }
    ~Bus() { access.setChooser(nullptr); }

    // The first listed device's address.
    QString listFirst() {
        const QList<HidDeviceEntry> entries = QCoro::waitFor(registry.devices());
        return entries.isEmpty() ? QString() : entries.first().address;
    }

    AnsweringChooser chooser;
    SimulatedHidAccess access;
    HidRegistry registry;
};

HidReply exchange(CommandQueue& queue, const QByteArray& frame) {
    return QCoro::waitFor(queue.getDeviceData(frame));
}

quint8 commandOf(const HidReply& reply) {
    return reply.data.isEmpty() ? 0 : quint8(reply.data.at(0));
}

} // namespace

class TransportTest : public QObject {
    Q_OBJECT

private slots:
    void listingNeverPromptsAndTheUsersActionGrants();
    void listsOnlyTheMousesCommandInterface();
    void addressesStayWithTheDeviceObject();
    void exchangesAVersionRead();
    void exchangesRunInQueueOrderAndDelaysWait();
    void twoQueuesOfOneAddressShareTheirLine();
    void aSilentMouseAndAFailedWriteGiveAnEmptyReplyAfterTheBound();
    void aWriteDuringTheOpenGoesOutAfterIt();
    void theMousesOwnReportsAnswerNoExchange();
    void aLateReplyAnswersNoLaterExchange();
    void aReplyBeforeTheWritesCompletionIsStillItsReply();
    void aHeldReplyStampedInTimeIsTheReply();
    void unplugDuringAnExchangeEndsItEmpty();
    void theRegistryHoldsOnlyThePresentDevices();
    void aChannelWithoutDeviceFailsItsReads();
    void padsFramesToSixtyFourBytes();
    void rawReportsAndFeatureReportsGoThroughTheChannel();
    void theReplyBoundIsHalfASecondUnlessGiven();
    void monitorPassesEventsOnOnlyWhileStarted();
    void monitorListenersAreHandles();
};

void TransportTest::listingNeverPromptsAndTheUsersActionGrants() {
    Bus bus(MonotonicClock::system(), SimulatedHidAccess::Grants::ThroughChooser);
    bus.access.plug(VirtualMouse::Connection::Cable);

    QVERIFY(QCoro::waitFor(bus.registry.devices()).isEmpty());
    QVERIFY(QCoro::waitFor(bus.registry.devices(true, {HidRegistry::CommandInterface})).isEmpty());
    QCOMPARE(bus.chooser.requestCount(), 0);

    const QList<HidDeviceEntry> granted =
        QCoro::waitFor(bus.registry.devices(true, {HidRegistry::CommandInterface}, true));
    QCOMPARE(granted.size(), 1);
    QCOMPARE(bus.chooser.requestCount(), 1);

    // Granted now: a plain listing finds it without asking again.
    QCOMPARE(QCoro::waitFor(bus.registry.devices()).size(), 1);
    QCOMPARE(bus.chooser.requestCount(), 1);
}

void TransportTest::listsOnlyTheMousesCommandInterface() {
    Bus bus;
    const auto interface = [](int vendorId, QString name, std::optional<QList<HidCollection>> collections) {
        return HidDeviceInfo{vendorId, 0x5120, name, QStringLiteral("S"), 0, collections, {}};
    };
    bus.access.plugInterface(interface(0xA8A4, QStringLiteral("boot mouse"), QList<HidCollection>{{1, 2}}));
    bus.access.plugInterface(
        interface(0xA8A6, QStringLiteral("keyboard"), QList<HidCollection>{{0xFF01, 0x10}}));
    bus.access.plugInterface(interface(0xA8A4, QStringLiteral("no list"), std::nullopt));
    bus.access.plugInterface(
        interface(0x3837, QStringLiteral("combo"), QList<HidCollection>{{0xFF01, 0x10}}));
    bus.access.plug(VirtualMouse::Connection::Receiver);

    const QList<HidDeviceEntry> entries = QCoro::waitFor(bus.registry.devices());
    QStringList names;
    for (const HidDeviceEntry& entry : entries)
        names << entry.productName;
    QCOMPARE(names, (QStringList{QStringLiteral("combo"), QStringLiteral("USB DONGLE")}));
    QCOMPARE(entries.last().interface, 1);
    QCOMPARE(entries.last().vendorId, 0xA8A5);
}

void TransportTest::addressesStayWithTheDeviceObject() {
    Bus bus;
    SimulatedHidDevice* first = bus.access.plug(VirtualMouse::Connection::Cable);
    bus.access.plug(VirtualMouse::Connection::Cable);

    const QList<HidDeviceEntry> once = QCoro::waitFor(bus.registry.devices());
    const QList<HidDeviceEntry> twice = QCoro::waitFor(bus.registry.devices());
    QCOMPARE(once.size(), 2);
    QCOMPARE(twice.at(0).address, once.at(0).address);
    QVERIFY(once.at(0).address != once.at(1).address);
    QCOMPARE(bus.registry.entry(once.at(0).address)->device.data(), first);

    bus.access.unplug(first);
    QTest::qWait(0);
    QVERIFY(!once.at(0).device);
    QVERIFY(!bus.registry.entry(once.at(0).address));

    bus.access.plug(VirtualMouse::Connection::Cable);
    const QList<HidDeviceEntry> replugged = QCoro::waitFor(bus.registry.devices());
    QCOMPARE(replugged.size(), 2);
    QCOMPARE(replugged.at(0).address, once.at(1).address);
    QVERIFY(replugged.at(1).address != once.at(0).address);
}

void TransportTest::exchangesAVersionRead() {
    Bus bus;
    bus.access.plug(VirtualMouse::Connection::Cable);
    CommandQueue queue(bus.registry, bus.listFirst());
    QCOMPARE(queue.getVendorIdId(), 0xA8A4);

    const HidReply reply = exchange(queue, VersionFrame);
    QVERIFY(!reply.failed());
    QCOMPARE(commandOf(reply), quint8(0x03));
    QVERIFY(reply.data.size() > 24);
}

void TransportTest::exchangesRunInQueueOrderAndDelaysWait() {
    Bus bus;
    bus.access.plug(VirtualMouse::Connection::Cable);
    CommandQueue queue(bus.registry, bus.listFirst());

    QList<quint8> order;
    QElapsedTimer sinceDelay;
    qint64 afterDelayMs = -1;
    const auto record = [&order](QCoro::Task<HidReply> task) -> QCoro::Task<void> {
        const HidReply reply = co_await task;
        order << commandOf(reply);
    };
    const auto delayed = [&](QCoro::Task<void> delay, QCoro::Task<HidReply> task) -> QCoro::Task<void> {
        sinceDelay.start();
        co_await delay;
        const HidReply reply = co_await task;
        afterDelayMs = sinceDelay.elapsed();
        order << commandOf(reply);
    };
    auto a = record(queue.getDeviceData(VersionFrame));
    auto b = record(queue.getDeviceData(ReadButtonsFrame));
    auto c = delayed(queue.timeout(80), queue.getDeviceData(ReadConfigFrame));
    QTRY_COMPARE(order.size(), 3);
    QCOMPARE(order, (QList<quint8>{0x03, 0x08, 0x0E}));
    QVERIFY(afterDelayMs >= 80);
}

void TransportTest::twoQueuesOfOneAddressShareTheirLine() {
    Bus bus;
    SimulatedHidDevice* device = bus.access.plug(VirtualMouse::Connection::Cable);
    const QString address = bus.listFirst();
    CommandQueue older(bus.registry, address);
    CommandQueue newer(bus.registry, address);
    QCOMPARE(newer.getHID(), older.getHID());

    device->setLatency(30ms);
    QList<QString> done;
    const auto record = [&done](QString name, QCoro::Task<HidReply> task) -> QCoro::Task<void> {
        co_await task;
        done << name;
    };
    auto first = record(QStringLiteral("older"), older.getDeviceData(VersionFrame));
    auto second = record(QStringLiteral("newer"), newer.getDeviceData(VersionFrame));
    QTRY_COMPARE(done.size(), 2);
    QCOMPARE(done, (QList<QString>{QStringLiteral("older"), QStringLiteral("newer")}));
}

void TransportTest::aSilentMouseAndAFailedWriteGiveAnEmptyReplyAfterTheBound() {
    Bus bus;
    SimulatedHidDevice* device = bus.access.plug(VirtualMouse::Connection::Cable);
    CommandQueue queue(bus.registry, bus.listFirst());

    device->setSilent(true);
    HidReply reply = exchange(queue, VersionFrame);
    QVERIFY(!reply.failed());
    QVERIFY(reply.data.isEmpty());

    device->setSilent(false);
    device->setWriteError(QStringLiteral("broken pipe"));
    QElapsedTimer timer;
    timer.start();
    reply = exchange(queue, VersionFrame);
    QVERIFY(!reply.failed());
    QVERIFY(reply.data.isEmpty());
    QVERIFY(timer.elapsed() >= Bound.count());

    device->setWriteError({});
    QCOMPARE(commandOf(exchange(queue, VersionFrame)), quint8(0x03));
}

void TransportTest::aWriteDuringTheOpenGoesOutAfterIt() {
    Bus bus;
    SimulatedHidDevice* device = bus.access.plug(VirtualMouse::Connection::Cable);
    const QString address = bus.listFirst();
    QVERIFY(!device->isOpened());
    CommandQueue queue(bus.registry, address);
    QVERIFY(!device->isOpened());
    QCOMPARE(commandOf(exchange(queue, VersionFrame)), quint8(0x03));
    QVERIFY(device->isOpened());
}

void TransportTest::theMousesOwnReportsAnswerNoExchange() {
    // Every report and write in the same millisecond: only what a report says tells them apart.
    ManualClock clock(5000);
    Bus bus(clock);
    SimulatedHidDevice* device = bus.access.plug(VirtualMouse::Connection::Cable);
    CommandQueue queue(bus.registry, bus.listFirst());
    QCOMPARE(commandOf(exchange(queue, VersionFrame)), quint8(0x03));

    // The DPI button, pressed while no exchange waits, just before the next request is written.
    QSignalSpy arrived(device, &HidDevice::inputReport);
    device->pressDpiButton();
    QTRY_COMPARE(arrived.size(), 1);
    QCOMPARE(commandOf(exchange(queue, ReadConfigFrame)), quint8(0x0E));

    // A notification just before every reply.
    device->setForeignReport(VirtualMouse(VirtualMouse::Connection::Cable).pressDpiButton());
    QCOMPARE(commandOf(exchange(queue, ReadButtonsFrame)), quint8(0x08));
    QCOMPARE(commandOf(exchange(queue, ReadConfigFrame)), quint8(0x0E));
    QCOMPARE(commandOf(exchange(queue, VersionFrame)), quint8(0x03));
}

void TransportTest::aLateReplyAnswersNoLaterExchange() {
    Bus bus;
    SimulatedHidDevice* device = bus.access.plug(VirtualMouse::Connection::Cable);
    CommandQueue queue(bus.registry, bus.listFirst());
    QCOMPARE(commandOf(exchange(queue, VersionFrame)), quint8(0x03));

    // The version's reply comes after its exchange gave up, while the next one waits.
    device->setLatency(Bound * 3 / 2);
    QCOMPARE(exchange(queue, VersionFrame).data, QByteArray());
    QCOMPARE(exchange(queue, ReadButtonsFrame).data, QByteArray());
    device->setLatency(0ms);
    QCOMPARE(commandOf(exchange(queue, ReadConfigFrame)), quint8(0x0E));
}

void TransportTest::aReplyBeforeTheWritesCompletionIsStillItsReply() {
    Bus bus;
    SimulatedHidDevice* device = bus.access.plug(VirtualMouse::Connection::Cable);
    CommandQueue queue(bus.registry, bus.listFirst());
    device->setReplyBeforeWriteCompletion(true);
    QCOMPARE(commandOf(exchange(queue, ReadButtonsFrame)), quint8(0x08));
}

void TransportTest::aHeldReplyStampedInTimeIsTheReply() {
    ManualClock clock(1000);
    Bus bus(clock);
    SimulatedHidDevice* device = bus.access.plug(VirtualMouse::Connection::Cable);
    CommandQueue queue(bus.registry, bus.listFirst());
    QCOMPARE(commandOf(exchange(queue, VersionFrame)), quint8(0x03));

    device->setHoldingReplies(true);
    std::optional<HidReply> reply;
    auto task = [](QCoro::Task<HidReply> t, std::optional<HidReply>& out) -> QCoro::Task<void> {
        out = co_await t;
    }(queue.getDeviceData(ReadButtonsFrame), reply);
    QVERIFY(QTest::qWaitFor([device] { return device->releaseHeldReply(1000 + Bound.count()); }, 1000));
    // The GUI thread is busy until the bound's timer is long due; the reply it then dispatches was read
    // in time.
    QThread::msleep(2 * Bound.count());
    QTRY_VERIFY(reply.has_value());
    QCOMPARE(commandOf(*reply), quint8(0x08));
}

void TransportTest::unplugDuringAnExchangeEndsItEmpty() {
    Bus bus;
    HidHotplugMonitor monitor(bus.access);
    QList<HidDevice*> removed;
    monitor.on(HidHotplugMonitor::Event::Remove,
               HidHotplugMonitor::makeListener([&removed](HidDevice* d) { removed << d; }));
    monitor.startMonitoring();

    SimulatedHidDevice* device = bus.access.plug(VirtualMouse::Connection::Cable);
    const QString address = bus.listFirst();
    CommandQueue queue(bus.registry, address);
    QCOMPARE(commandOf(exchange(queue, VersionFrame)), quint8(0x03));

    device->setLatency(30ms);
    std::optional<HidReply> reply;
    auto task = [](QCoro::Task<HidReply> t, std::optional<HidReply>& out) -> QCoro::Task<void> {
        out = co_await t;
    }(queue.getDeviceData(ReadButtonsFrame), reply);
    bus.access.unplug(device);
    QCOMPARE(removed.size(), 1);
    QTRY_VERIFY(reply.has_value());
    QVERIFY(!reply->failed());
    QVERIFY(reply->data.isEmpty());

    // Later exchanges on the stale address end empty too, without touching the deleted device.
    const HidReply later = exchange(queue, VersionFrame);
    QVERIFY(later.data.isEmpty());
}

void TransportTest::theRegistryHoldsOnlyThePresentDevices() {
    Bus bus;
    for (int round = 0; round < 20; ++round) {
        SimulatedHidDevice* device = bus.access.plug(VirtualMouse::Connection::Cable);
        const QString address = bus.listFirst();
        CommandQueue queue(bus.registry, address);
        QCOMPARE(commandOf(exchange(queue, VersionFrame)), quint8(0x03));

        // The device goes while a reply is awaited.
        device->setHoldingReplies(true);
        QSignalSpy written(device, &HidDevice::outputReport);
        std::optional<HidReply> reply;
        auto task = [](QCoro::Task<HidReply> t, std::optional<HidReply>& out) -> QCoro::Task<void> {
            out = co_await t;
        }(queue.getDeviceData(ReadButtonsFrame), reply);
        QTRY_COMPARE(written.size(), 1);
        QTest::qWait(0);
        bus.access.unplug(device);
        QTRY_VERIFY(reply.has_value());
        QVERIFY(reply->data.isEmpty());
        QVERIFY(!bus.registry.entry(address));

        // A queue left on the old address does not bring it back.
        QVERIFY(exchange(queue, VersionFrame).data.isEmpty());
        QVERIFY(!bus.registry.entry(address));
    }
    QTRY_VERIFY(bus.registry.findChildren<HidChannel*>().isEmpty());
    QTRY_VERIFY(bus.registry.findChildren<ReplyBuffer*>().isEmpty());

    bus.access.plug(VirtualMouse::Connection::Cable);
    CommandQueue queue(bus.registry, bus.listFirst());
    QCOMPARE(commandOf(exchange(queue, VersionFrame)), quint8(0x03));
    QCOMPARE(bus.registry.findChildren<HidChannel*>().size(), 1);
    QCOMPARE(bus.registry.findChildren<ReplyBuffer*>().size(), 1);
}

void TransportTest::aChannelWithoutDeviceFailsItsReads() {
    Bus bus;
    CommandQueue queue(bus.registry, QStringLiteral("no-such-address"));
    QVERIFY(!queue.getHID()->hasDevice());
    QCOMPARE(queue.getVendorIdId(), -1);
    QVERIFY(exchange(queue, VersionFrame).failed());
    // A failed entry does not stop the line.
    QVERIFY(exchange(queue, VersionFrame).failed());
}

void TransportTest::padsFramesToSixtyFourBytes() {
    QCOMPARE(CommandQueue::padFrame({}), QByteArray(64, '\0'));
    QCOMPARE(CommandQueue::padFrame(QByteArray::fromHex("f00e01")),
             QByteArray::fromHex("f00e01").leftJustified(64, '\0'));
    QCOMPARE(CommandQueue::padFrame(QByteArray(70, 'x')).size(), 70);
}

void TransportTest::rawReportsAndFeatureReportsGoThroughTheChannel() {
    Bus bus;
    SimulatedHidDevice* device = bus.access.plug(VirtualMouse::Connection::Cable);
    CommandQueue queue(bus.registry, bus.listFirst());
    const HidReply raw = QCoro::waitFor(queue.sendReport(QByteArray::fromHex("5201")));
    QVERIFY(!raw.failed());
    QVERIFY(raw.data.isEmpty());

    const QByteArray feature = QByteArray::fromHex("0700aabb");
    const std::optional<QByteArray> echoed =
        QCoro::waitFor(queue.getHID()->hid_send_feature_report(7, feature));
    QCOMPARE(echoed.value_or(QByteArray()), feature.mid(1));
    QCOMPARE(QCoro::waitFor(queue.getHID()->hid_get_feature_report(7, {})).value_or(QByteArray()),
             feature.mid(1));

    bus.access.unplug(device);
    QVERIFY(QCoro::waitFor(queue.sendReport(QByteArray::fromHex("5201"))).failed());
}

void TransportTest::theReplyBoundIsHalfASecondUnlessGiven() {
    SimulatedHidAccess access(MonotonicClock::system());
    QCOMPARE(HidRegistry(access, MonotonicClock::system()).replyBound(), 500ms);
}

void TransportTest::monitorPassesEventsOnOnlyWhileStarted() {
    Bus bus;
    HidHotplugMonitor monitor(bus.access);
    int connects = 0;
    monitor.on(HidHotplugMonitor::Event::Connect,
               HidHotplugMonitor::makeListener([&connects](HidDevice*) { ++connects; }));
    bus.access.plug(VirtualMouse::Connection::Cable);
    QCOMPARE(connects, 0);

    monitor.startMonitoring();
    monitor.startMonitoring();
    monitor.startMonitoring();
    bus.access.plug(VirtualMouse::Connection::Receiver);
    QCOMPARE(connects, 1);

    monitor.stopMonitoring();
    bus.access.plug(VirtualMouse::Connection::Cable);
    QCOMPARE(connects, 1);
    monitor.startMonitoring();
    // Any device's arrival is passed on, also one that is not the mouse's command interface.
    bus.access.plugInterface(
        HidDeviceInfo{0x1234, 1, QStringLiteral("pad"), {}, 0, QList<HidCollection>{{1, 5}}, {}});
    QCOMPARE(connects, 2);
}

void TransportTest::monitorListenersAreHandles() {
    Bus bus;
    HidHotplugMonitor monitor(bus.access);
    monitor.startMonitoring();
    QStringList calls;
    const auto twice =
        HidHotplugMonitor::makeListener([&calls](HidDevice*) { calls << QStringLiteral("twice"); });
    const auto late =
        HidHotplugMonitor::makeListener([&calls](HidDevice*) { calls << QStringLiteral("late"); });
    const auto remover = HidHotplugMonitor::makeListener([&](HidDevice*) {
        calls << QStringLiteral("remover");
        monitor.off(HidHotplugMonitor::Event::Connect, late);
    });
    monitor.on(HidHotplugMonitor::Event::Connect, twice);
    monitor.on(HidHotplugMonitor::Event::Connect, twice);
    monitor.on(HidHotplugMonitor::Event::Connect, remover);
    monitor.on(HidHotplugMonitor::Event::Connect, late);

    bus.access.plug(VirtualMouse::Connection::Cable);
    QCOMPARE(calls, (QStringList{QStringLiteral("twice"), QStringLiteral("twice"), QStringLiteral("remover"),
                                 QStringLiteral("late")}));
    calls.clear();
    monitor.off(HidHotplugMonitor::Event::Connect, twice);
    bus.access.plug(VirtualMouse::Connection::Cable);
    QCOMPARE(calls, QStringList{QStringLiteral("remover")});
}

QTEST_GUILESS_MAIN(TransportTest)
#include "transporttest.moc"
