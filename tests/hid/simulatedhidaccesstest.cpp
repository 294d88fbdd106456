#include "sim/simulatedhidaccess.h"

#include "hid/hiddevice.h"
#include "sim/answeringchooser.h"
#include "sim/manualclock.h"
#include "sim/simulatedhiddevice.h"
#include "sim/virtualmouse.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using Connection = VirtualMouse::Connection;

namespace {

constexpr quint8 CommandReportId = 0xF0;
constexpr quint8 VersionCommand = 0x03;
constexpr quint8 LightModeCommand = 0x21;
constexpr HidFilter CommandInterface{0xFF01, 0x10};

QByteArray command(quint8 code) {
    QByteArray data(VirtualMouse::FrameDataLength, '\0');
    data[0] = char(code);
    return data;
}

QByteArray lightModeFrame(quint8 mode) {
    QByteArray data = command(LightModeCommand);
    data[9] = char(mode);
    return data;
}

quint8 lightMode(SimulatedHidDevice* device) {
    return quint8(device->mouse().configurationBlock().at(0));
}

enum class Pick { All, None, Receiver };

template <typename T> T await(QCoro::Task<T> task) {
    return QCoro::waitFor(task);
}

// What reached the host from one device, in order: input reports by their first byte with their stamp,
// and write completions with the millisecond their write began.
class Traffic : public QObject {
public:
    explicit Traffic(HidDevice* device) : m_device(device) {
        connect(device, &HidDevice::inputReport, this, [this](const HidInputReport& report) {
            m_reports.append(report);
            m_events.append(QStringLiteral("report %1 @%2")
                                .arg(int(quint8(report.data.at(0))), 2, 16, QLatin1Char('0'))
                                .arg(report.stampMs));
        });
    }

    void write(quint8 reportId, QByteArray data) {
        m_device->sendReport(reportId, std::move(data)).then([this](HidWriteResult result) {
            m_events.append(result.ok()
                                ? QStringLiteral("written @%1").arg(result.startedMs)
                                : QStringLiteral("failed @%1: %2").arg(result.startedMs).arg(result.error));
        });
    }

    QStringList events() const { return m_events; }
    QList<HidInputReport> reports() const { return m_reports; }

private:
    HidDevice* m_device;
    QStringList m_events;
    QList<HidInputReport> m_reports;
};

} // namespace

class SimulatedHidAccessTest : public QObject {
    Q_OBJECT

private:
    SimulatedHidDevice* openDevice(Connection connection = Connection::Cable) {
        SimulatedHidDevice* device = m_access->plug(connection);
        const QString error = await(device->open());
        if (!error.isEmpty())
            qFatal("open failed");
        return device;
    }

    ManualClock m_clock{1000};
    std::unique_ptr<SimulatedHidAccess> m_access;

private slots:
    void init() {
        m_clock.set(1000);
        m_access = std::make_unique<SimulatedHidAccess>(m_clock, SimulatedHidAccess::Grants::All);
    }

    void cleanup() { m_access.reset(); }

    void describesTheMouseAndTheReceiver_data() {
        QTest::addColumn<Connection>("connection");
        QTest::addColumn<int>("vendorId");
        QTest::addColumn<QString>("nameHolds");
        QTest::newRow("cable") << Connection::Cable << 0xA8A4 << QStringLiteral("KRV512QX");
        QTest::newRow("receiver") << Connection::Receiver << 0xA8A5 << QStringLiteral("USB DONGLE");
    }

    void describesTheMouseAndTheReceiver() {
        QFETCH(Connection, connection);
        QFETCH(int, vendorId);
        QFETCH(QString, nameHolds);

        const HidDeviceInfo info = m_access->plug(connection)->info();

        QCOMPARE(info.vendorId, vendorId);
        QVERIFY(info.productName.contains(nameHolds));
        QVERIFY(!info.serialNumber.isEmpty());
        QCOMPARE(info.interfaceNumber, 1);
        QCOMPARE(info.collections, (QList<HidCollection>{{1, 2}, CommandInterface}));
    }

    void opensOnALaterPass() {
        SimulatedHidDevice* device = m_access->plug(Connection::Cable);
        QCoro::Task<QString> opening = device->open();
        QVERIFY(!device->isOpened());
        QCOMPARE(QCoro::waitFor(opening), QString());
        QVERIFY(device->isOpened());

        SimulatedHidDevice* busy = m_access->plug(Connection::Receiver);
        busy->setOpenError(QStringLiteral("busy"));
        QCOMPARE(await(busy->open()), QStringLiteral("busy"));
        QVERIFY(!busy->isOpened());
    }

    void exchangesAVersionReplyAfterTheWrite() {
        SimulatedHidDevice* device = openDevice();
        Traffic traffic(device);

        traffic.write(CommandReportId, command(VersionCommand));
        QVERIFY(traffic.events().isEmpty());
        m_clock.advance(2);

        QTRY_COMPARE(traffic.events(), (QStringList{u"written @1000"_s, u"report 03 @1002"_s}));
        const QByteArray reply = traffic.reports().first().data;
        QCOMPARE(reply.size(), VirtualMouse::FrameDataLength);
        QCOMPARE(reply.mid(22, 3), QByteArray("101"));
    }

    void deliversInTheOrderTheFaultsAsk_data() {
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<bool>("early");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("plain") << false << false << QStringList{u"written @1000"_s, u"report 03 @1000"_s};
        QTest::newRow("foreign report first")
            << true << false << QStringList{u"written @1000"_s, u"report fa @1000"_s, u"report 03 @1000"_s};
        QTest::newRow("reply before completion")
            << false << true << QStringList{u"report 03 @1000"_s, u"written @1000"_s};
        QTest::newRow("both") << true << true
                              << QStringList{u"report fa @1000"_s, u"report 03 @1000"_s, u"written @1000"_s};
    }

    void deliversInTheOrderTheFaultsAsk() {
        QFETCH(bool, foreign);
        QFETCH(bool, early);
        QFETCH(QStringList, events);
        SimulatedHidDevice* device = openDevice();
        if (foreign)
            device->setForeignReport(VirtualMouse(Connection::Cable).pressDpiButton());
        device->setReplyBeforeWriteCompletion(early);
        Traffic traffic(device);

        traffic.write(CommandReportId, command(VersionCommand));

        QTRY_COMPARE(traffic.events(), events);
    }

    void waitsForTheLatencyBeforeTheReply() {
        SimulatedHidDevice* device = openDevice();
        device->setLatency(30ms);
        Traffic traffic(device);
        QElapsedTimer elapsed;
        qint64 repliedAfter = -1;
        QObject receiver;
        connect(device, &HidDevice::inputReport, &receiver, [&] { repliedAfter = elapsed.elapsed(); });

        elapsed.start();
        traffic.write(CommandReportId, command(VersionCommand));

        QTRY_COMPARE(traffic.events().size(), 2);
        QCOMPARE(traffic.events().first(), QStringLiteral("written @1000"));
        QVERIFY2(repliedAfter >= 30, qPrintable(QString::number(repliedAfter)));
    }

    void silenceLosesTheFrameUntilLifted() {
        SimulatedHidDevice* device = openDevice();
        device->setSilent(true);
        Traffic traffic(device);

        traffic.write(CommandReportId, lightModeFrame(3));
        QTRY_COMPARE(traffic.events(), QStringList{u"written @1000"_s});
        QTest::qWait(20);
        QCOMPARE(traffic.events(), QStringList{u"written @1000"_s});
        QCOMPARE(lightMode(device), 0);

        device->setSilent(false);
        traffic.write(CommandReportId, lightModeFrame(3));
        QTRY_COMPARE(traffic.events().size(), 3);
        QCOMPARE(traffic.events().last(), QStringLiteral("report 21 @1000"));
        QCOMPARE(lightMode(device), 3);
    }

    void heldReplyCarriesTheStampItIsReleasedWith() {
        SimulatedHidDevice* device = openDevice();
        device->setHoldingReplies(true);
        Traffic traffic(device);

        traffic.write(CommandReportId, command(VersionCommand));
        QTRY_COMPARE(traffic.events(), QStringList{u"written @1000"_s});
        QTest::qWait(20);
        QCOMPARE(traffic.events(), QStringList{u"written @1000"_s});

        m_clock.set(1600);
        QVERIFY(device->releaseHeldReply(1499));
        QVERIFY(!device->releaseHeldReply(1499));
        QTRY_COMPARE(traffic.events(), (QStringList{u"written @1000"_s, u"report 03 @1499"_s}));
    }

    void refusedWritesFailWithoutReachingTheMouse_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("writeError");
        QTest::addColumn<QString>("failure");
        QTest::newRow("failing writes")
            << true << QStringLiteral("broken pipe") << QStringLiteral("broken pipe");
        QTest::newRow("not open") << false << QString() << SimulatedHidDevice::NotOpen;
    }

    void refusedWritesFailWithoutReachingTheMouse() {
        QFETCH(bool, open);
        QFETCH(QString, writeError);
        QFETCH(QString, failure);
        SimulatedHidDevice* device = open ? openDevice() : m_access->plug(Connection::Cable);
        device->setWriteError(writeError);
        Traffic traffic(device);

        traffic.write(CommandReportId, lightModeFrame(3));

        QTRY_COMPARE(traffic.events(), QStringList{u"failed @1000: "_s + failure});
        QTest::qWait(20);
        QCOMPARE(traffic.events().size(), 1);
        QCOMPARE(lightMode(device), 0);
    }

    void unplugFailsTheExchangeAndReplugIsANewObject() {
        QPointer<SimulatedHidDevice> device = openDevice();
        device->setLatency(20ms);
        const HidDeviceInfo info = device->info();
        QSignalSpy disconnected(m_access.get(), &HidAccess::deviceDisconnected);
        QSignalSpy connected(m_access.get(), &HidAccess::deviceConnected);
        Traffic traffic(device);

        traffic.write(CommandReportId, command(VersionCommand));
        m_access->unplug(device);

        QCOMPARE(disconnected.size(), 1);
        QCOMPARE(disconnected.first().first().value<HidDevice*>(), device.data());
        QVERIFY(device);
        traffic.write(CommandReportId, command(VersionCommand));
        SimulatedHidDevice* replugged = m_access->plug(Connection::Cable);
        QVERIFY(replugged != device.data());

        QTRY_VERIFY(device.isNull());
        QTest::qWait(40);
        const QString gone = u"failed @1000: "_s + HidDevice::GoneError;
        QCOMPARE(traffic.events(), (QStringList{gone, gone}));
        QCOMPARE(connected.size(), 1);
        QCOMPARE(replugged->info().serialNumber, info.serialNumber);
        QCOMPARE(replugged->info().productId, info.productId);
        QCOMPARE(replugged->info().collections, info.collections);
        QCOMPARE(await(m_access->getDevices()), HidAccess::DeviceList{replugged});
    }

    void notificationsArriveInOrderOnceOpen() {
        SimulatedHidDevice* device = m_access->plug(Connection::Receiver);
        Traffic traffic(device);
        device->pressDpiButton();
        QTest::qWait(0);
        QCOMPARE(await(device->open()), QString());

        device->pressDpiButton();
        device->reportBattery(55, true);
        device->reportLinkStatus(1);
        device->reportMatch();
        QVERIFY(traffic.events().isEmpty());

        QTRY_COMPARE(traffic.events(), (QStringList{u"report fa @1000"_s, u"report 30 @1000"_s,
                                                    u"report f0 @1000"_s, u"report 13 @1000"_s}));
        QCOMPARE(quint8(traffic.reports().at(1).data.at(7)), 55);
    }

    void featureReportsReadBackWhatWasSent() {
        SimulatedHidDevice* device = openDevice();
        const HidWriteResult sent = await(device->sendFeatureReport(5, QByteArray("\x01\x02", 2)));
        QVERIFY(sent.ok());
        QCOMPARE(await(device->receiveFeatureReport(5)), QByteArray("\x01\x02", 2));
        QVERIFY(!await(device->receiveFeatureReport(6)));
    }

    void listingNeverPrompts() {
        SimulatedHidAccess access(m_clock);
        AnsweringChooser chooser;
        access.setChooser(&chooser);
        access.plug(Connection::Cable);

        QVERIFY(!await(access.requestDevice({CommandInterface}, false)));
        QCOMPARE(await(access.getDevices()), HidAccess::DeviceList{});
        QCOMPARE(chooser.requestCount(), 0);
    }

    void theChoosersAnswerDecidesTheGrants_data() {
        QTest::addColumn<QList<HidFilter>>("filters");
        QTest::addColumn<Pick>("pick");
        QTest::addColumn<int>("offered");
        QTest::addColumn<QList<Connection>>("granted");
        const QList<HidFilter> command{CommandInterface};
        const QList<Connection> both{Connection::Cable, Connection::Receiver};
        QTest::newRow("all") << command << Pick::All << 2 << both;
        QTest::newRow("none") << command << Pick::None << 2 << QList<Connection>{};
        QTest::newRow("the receiver")
            << command << Pick::Receiver << 2 << QList<Connection>{Connection::Receiver};
        QTest::newRow("no filter") << QList<HidFilter>{} << Pick::All << 2 << both;
        QTest::newRow("keyboards only") << QList<HidFilter>{{1, 6}} << Pick::All << 0 << QList<Connection>{};
    }

    void theChoosersAnswerDecidesTheGrants() {
        QFETCH(QList<HidFilter>, filters);
        QFETCH(Pick, pick);
        QFETCH(int, offered);
        QFETCH(QList<Connection>, granted);
        SimulatedHidAccess access(m_clock);
        access.plug(Connection::Cable);
        SimulatedHidDevice* receiver = access.plug(Connection::Receiver);
        AnsweringChooser chooser(pick == Pick::None ? AnsweringChooser::Answer::None
                                                    : AnsweringChooser::Answer::All);
        if (pick == Pick::Receiver)
            chooser.answerWith({receiver});
        access.setChooser(&chooser);

        const std::optional<HidAccess::DeviceList> chosen = await(access.requestDevice(filters, true));

        QCOMPARE(chooser.requestCount(), 1);
        QCOMPARE(chooser.lastCandidates().size(), offered);
        QVERIFY(chosen);
        QList<Connection> chosenConnections;
        for (HidDevice* device : *chosen)
            chosenConnections.append(static_cast<SimulatedHidDevice*>(device)->mouse().connection());
        QCOMPARE(chosenConnections, granted);
        QCOMPARE(await(access.getDevices()), *chosen);
    }

    void eventsConcernGrantedDevicesOnly() {
        SimulatedHidAccess access(m_clock);
        QSignalSpy connected(&access, &HidAccess::deviceConnected);
        QSignalSpy disconnected(&access, &HidAccess::deviceDisconnected);
        SimulatedHidDevice* cable = access.plug(Connection::Cable);
        SimulatedHidDevice* receiver = access.plug(Connection::Receiver);
        AnsweringChooser chooser;
        chooser.answerWith({cable});
        access.setChooser(&chooser);
        QCOMPARE(await(access.requestDevice({CommandInterface}, true)), HidAccess::DeviceList{cable});
        QCOMPARE(connected.size(), 0);

        access.unplug(receiver);
        access.unplug(cable);
        QCOMPARE(disconnected.size(), 1);
        QCOMPARE(disconnected.first().first().value<HidDevice*>(), cable);

        access.plug(Connection::Receiver);
        SimulatedHidDevice* replugged = access.plug(Connection::Cable);
        QCOMPARE(connected.size(), 1);
        QCOMPARE(connected.first().first().value<HidDevice*>(), replugged);
    }
};

QTEST_MAIN(SimulatedHidAccessTest)
#include "simulatedhidaccesstest.moc"
