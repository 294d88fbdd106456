#include "protocol/mouseprotocol.h"

#include "devicerig.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The program's transport on the simulated bus, with a short reply bound so silent cases end quickly.
struct Bus : DeviceRig {
    Bus() : DeviceRig(60ms) {}

    // A protocol object for a freshly plugged device, as the session makes one per connection.
    std::unique_ptr<MouseProtocol>
    connect(VirtualMouse::Connection connection = VirtualMouse::Connection::Cable) {
        device = access.plug(connection);
        const QList<HidDeviceEntry> entries = QCoro::waitFor(registry.devices());
        return std::make_unique<MouseProtocol>(CommandQueue(registry, entries.last().address));
    }

    SimulatedHidDevice* device = nullptr;
};

MacroAction key(const char* code, const char* action) {
    return {QString(), MacroAction::Key, QString::fromLatin1(code), QString::fromLatin1(action), 0};
}

MacroAction wait(int delay) {
    return {QString(), MacroAction::Delay, QString(), QStringLiteral("time"), delay};
}

MacroRecord macro(QList<MacroAction> actions) {
    return {QStringLiteral("m"), 0, std::move(actions)};
}

} // namespace

class MouseProtocolTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheVersionAndFallsBackForASilentMouse();
    void batteryComesFromTheMousesReportAndOthersKeepHearing();
    void configurationWrittenReadsBack();
    void buttonsWrittenReadBackAndResetToFactory();
    void macroListUploadsAndReadsBack();
    void aListPastTheSlotIsRefusedBeforeAnythingIsSent();
    void aFailedExchangeStopsTheUploadBeforeTheCommit();
    void eachNotificationReachesEveryoneListening();
    void aNotificationBeforeTheReplyReachesTheListenersOnly();
    void everyLiveObjectReceivesTheNotifications();
    void tellsCableFromReceiverAndLoadsTheModel();
};

void MouseProtocolTest::readsTheVersionAndFallsBackForASilentMouse() {
    Bus bus;
    const auto mouse = bus.connect();
    QCOMPARE(QCoro::waitFor(mouse->getVersionInfo()), QStringLiteral("1.0.1"));
    bus.device->setSilent(true);
    QCOMPARE(QCoro::waitFor(mouse->getVersionInfo()), QStringLiteral("0.0.0"));
}

void MouseProtocolTest::batteryComesFromTheMousesReportAndOthersKeepHearing() {
    Bus bus;
    const auto mouse = bus.connect();
    QSignalSpy heard(mouse.get(), &MouseProtocol::batteryReported);
    bus.device->mouse().setBattery(80, true);
    const std::optional<BatteryInfo> battery = QCoro::waitFor(mouse->getBatteryInfo());
    QCOMPARE(battery, (BatteryInfo{80, 1}));
    QCOMPARE(heard.count(), 1);

    // The read is over: a report of the mouse's own accord still reaches whoever listens.
    bus.device->reportBattery(75, false);
    QTRY_COMPARE(heard.count(), 2);
    QCOMPARE(heard.last().at(0).value<BatteryNotice>(), (BatteryNotice{75, 0}));

    bus.device->setSilent(true);
    QCOMPARE(QCoro::waitFor(mouse->getBatteryInfo()), std::nullopt);
}

void MouseProtocolTest::configurationWrittenReadsBack() {
    Bus bus;
    const auto mouse = bus.connect();
    MouseConfig config = *QCoro::waitFor(mouse->getMouseConfigInfo());
    config.report_rate = 1;
    config.dpi_count = 4;
    config.dpi_index = 3;
    config.dpi3_value = 5000;
    config.scroll_flag = 1;
    config.sleep_light = 0;
    config.wakeup_flag = 0;
    config.move_light_flag = 1;
    QCoro::waitFor(mouse->setMouseConfigData(config));
    const std::optional<MouseConfig> read = QCoro::waitFor(mouse->getMouseConfigInfo());
    QVERIFY(read);
    MouseConfig expected = config;
    expected.dpi_flag = config.dpi_count;
    QCOMPARE(*read, expected);
}

void MouseProtocolTest::buttonsWrittenReadBackAndResetToFactory() {
    Bus bus;
    const auto mouse = bus.connect();
    const QList<MouseKey> factory = *QCoro::waitFor(mouse->getMouseKeys());
    QList<MouseKey> keys = factory;
    keys[0].setFunction({32, 2, 0, 0});
    keys[4].setFunction({112, 0, 0, 1});
    QCoro::waitFor(mouse->setMouseKeys(keys));
    const QList<MouseKey> read = *QCoro::waitFor(mouse->getMouseKeys());
    QCOMPARE(read.at(0).function(), (ButtonFunction{32, 2, 0, 0}));
    QCOMPARE(read.at(4).function(), (ButtonFunction{112, 0, 0, 1}));

    QCoro::waitFor(mouse->resetAllMouseKeys());
    QCOMPARE(*QCoro::waitFor(mouse->getMouseKeys()), factory);
}

void MouseProtocolTest::macroListUploadsAndReadsBack() {
    Bus bus;
    const auto mouse = bus.connect();
    const QList<MacroRecord> macros = {macro({key("KeyA", "keydown"), wait(50), key("KeyA", "keyup")}),
                                       macro({})};
    QVERIFY(!QCoro::waitFor(mouse->setMacro(macros)));
    QCOMPARE(bus.device->mouse().commitCount(), 1);
    const QByteArray memory = bus.device->mouse().macroMemory();
    QCOMPARE(memory.left(4), QByteArray::fromHex("44004000"));
    QCOMPARE(memory.mid(64, 12), QByteArray::fromHex("00008000 32004204 02008204"));
    QCOMPARE(QCoro::waitFor(mouse->getMacroData()), std::optional(memory));

    QCoro::waitFor(mouse->resetMacroData());
    QCOMPARE(bus.device->mouse().macroMemory(), QByteArray(4096, '\0'));
}

void MouseProtocolTest::aListPastTheSlotIsRefusedBeforeAnythingIsSent() {
    Bus bus;
    const auto mouse = bus.connect();
    MacroRecord long_ = macro({});
    for (int i = 0; i < 496; ++i)
        long_.actions << key("KeyB", "keydown");
    const Outcome refused = QCoro::waitFor(mouse->setMacro({long_}));
    QVERIFY(refused);
    QCOMPARE(refused->kind, Failure::Kind::Invalid);
    QCOMPARE(refused->key, u"macroMemoryFull"_s);
    QCOMPARE(refused->values.value(u"found"_s).toInt(), 496);
    QCOMPARE(bus.device->mouse().commitCount(), 0);
    QCOMPARE(bus.device->mouse().macroMemory(), QByteArray(4096, '\0'));
}

void MouseProtocolTest::aFailedExchangeStopsTheUploadBeforeTheCommit() {
    Bus bus;
    MouseProtocol mouse(CommandQueue(bus.registry, QStringLiteral("gone")));
    const Outcome failure = QCoro::waitFor(mouse.setMacro({}));
    QVERIFY(failure);
    QCOMPARE(failure->kind, Failure::Kind::DeviceGone);
    QVERIFY(!failure->detail.isEmpty());
}

void MouseProtocolTest::eachNotificationReachesEveryoneListening() {
    Bus bus;
    const auto mouse = bus.connect();
    QList<QString> calls;
    QObject::connect(mouse.get(), &MouseProtocol::batteryReported, [&calls](const BatteryNotice& battery) {
        calls << QStringLiteral("first battery %1").arg(battery.battery);
    });
    QObject::connect(mouse.get(), &MouseProtocol::batteryReported,
                     [&calls](const BatteryNotice&) { calls << QStringLiteral("second battery"); });
    QObject::connect(mouse.get(), &MouseProtocol::levelReported, [&calls](const StatusNotice& status) {
        calls << QStringLiteral("level %1 %2").arg(status.dpi).arg(status.reportRate);
    });
    QObject::connect(mouse.get(), &MouseProtocol::linkReported, [&calls](const MouseStatusNotice& link) {
        calls << QStringLiteral("link %1").arg(link.mouse_status);
    });
    QObject::connect(mouse.get(), &MouseProtocol::matchReported,
                     [&calls] { calls << QStringLiteral("match"); });

    QCoro::waitFor(mouse->getVersionInfo());
    bus.device->reportBattery(50, false);
    bus.device->pressDpiButton();
    bus.device->reportLinkStatus(1);
    bus.device->reportMatch();
    QTRY_COMPARE(calls.size(), 5);
    // From the factory level 2 (index 1) the button moves to level 3, at 1000 Hz (index 3).
    QCOMPARE(calls, (QList<QString>{QStringLiteral("first battery 50"), QStringLiteral("second battery"),
                                    QStringLiteral("level 2 3"), QStringLiteral("link 1"),
                                    QStringLiteral("match")}));
}

void MouseProtocolTest::aNotificationBeforeTheReplyReachesTheListenersOnly() {
    Bus bus;
    const auto mouse = bus.connect();
    const std::optional<MouseConfig> before = QCoro::waitFor(mouse->getMouseConfigInfo());
    QVERIFY(before);
    QSignalSpy statuses(mouse.get(), &MouseProtocol::levelReported);
    bus.device->setForeignReport(QByteArray::fromHex("fa00000000000000030400"));
    QCOMPARE(QCoro::waitFor(mouse->getMouseConfigInfo()), before);
    QCOMPARE(statuses.count(), 1);
}

void MouseProtocolTest::everyLiveObjectReceivesTheNotifications() {
    Bus bus;
    auto older = bus.connect();
    const QString address = older->api().address();
    QCoro::waitFor(older->getVersionInfo());
    MouseProtocol newer{CommandQueue(bus.registry, address)};

    // A battery read by one object while the other reads too (the tray's beside a window's): each gets its
    // answer.
    bus.device->mouse().setBattery(55, true);
    QCoro::Task<std::optional<BatteryInfo>> olderRead = older->getBatteryInfo();
    QCOMPARE(QCoro::waitFor(newer.getBatteryInfo()), (std::optional<BatteryInfo>{{55, 1}}));
    QCOMPARE(QCoro::waitFor(std::move(olderRead)), (std::optional<BatteryInfo>{{55, 1}}));

    QSignalSpy olderCalls(older.get(), &MouseProtocol::matchReported);
    QSignalSpy newerCalls(&newer, &MouseProtocol::matchReported);
    bus.device->reportMatch();
    QTRY_COMPARE(newerCalls.count(), 1);
    QCOMPARE(olderCalls.count(), 1);

    // A gone object is let go: a report after it reaches the other alone, and harms nothing.
    older.reset();
    bus.device->reportMatch();
    QTRY_COMPARE(newerCalls.count(), 2);
}

void MouseProtocolTest::tellsCableFromReceiverAndLoadsTheModel() {
    Bus bus;
    const auto cable = bus.connect(VirtualMouse::Connection::Cable);
    const auto receiver = bus.connect(VirtualMouse::Connection::Receiver);
    QCOMPARE(cable->connectionKind(), ConnectionKind::Cable);
    QCOMPARE(receiver->connectionKind(), ConnectionKind::Receiver);
    QCOMPARE(receiver->productName(), QStringLiteral("USB DONGLE"));
    for (const auto* mouse : {cable.get(), receiver.get()}) {
        const std::optional<DefaultConfig> defaults = mouse->loadDefaultConfig();
        QVERIFY(defaults);
        QCOMPARE(defaults->keys.size(), 5);
        QCOMPARE(defaults->dpiConfig.max, 12000);
        QCOMPARE(defaults->keysLayout.size(), 5);
    }
}

QTEST_GUILESS_MAIN(MouseProtocolTest)
#include "mouseprotocoltest.moc"
