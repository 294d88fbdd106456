#include "hid/linux/hidrawaccess.h"

#include "hid/commandqueue.h"
#include "hid/hidregistry.h"
#include "hid/linux/grantstore.h"
#include "sim/answeringchooser.h"
#include "sim/virtualmouse.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTest>

#include <map>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// The mouse's interface as it describes itself: a boot mouse (report 1), a keyboard for its macro keys
// (report 2) and the vendor command collection (reports 0xF0 and 6 both ways).
const QByteArray MouseInterfaceDescriptor = QByteArray::fromHex(
    "05010902a101850109 "
    "01a100050919012905150025019505750181029501750381010501093009311581257f750895028106c0c0"
    "05010906a1018502050719e029e71500250175019508810 2c0"
    "0601ff0910a10185f009011500 26ff007508953f8102 85f009019102 8506090295 3f8102 850609029102c0");

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// The far end of a node: reads what the program writes (report id first, as hidraw delivers it) and
// answers as the mouse's firmware, numbering its reports as the descriptor says.
class VirtualNode : public QObject {
public:
    explicit VirtualNode(int fd, VirtualMouse mouse)
        : m_fd(fd), m_mouse(std::move(mouse)), m_notifier(fd, QSocketNotifier::Read) {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { answer(); });
    }
    ~VirtualNode() override { close(); }

    void send(const QByteArray& reportWithId) {
        [[maybe_unused]] const ssize_t sent =
            ::write(m_fd, reportWithId.constData(), size_t(reportWithId.size()));
    }
    void close() {
        if (m_fd < 0)
            return;
        m_notifier.setEnabled(false);
        ::close(m_fd);
        m_fd = -1;
    }

    QList<QByteArray> written;
    bool holdReplies = false;
    QList<QByteArray> held;

private:
    void answer() {
        QByteArray buffer(4096, '\0');
        const ssize_t got = ::read(m_fd, buffer.data(), size_t(buffer.size()));
        if (got <= 0)
            return;
        buffer.truncate(got);
        written << buffer;
        for (const QByteArray& reply : m_mouse.handleOutputReport(quint8(buffer.at(0)), buffer.mid(1))) {
            const QByteArray report = QByteArray(1, char(0xF0)) + reply;
            if (holdReplies)
                held << report;
            else
                send(report);
        }
    }

    int m_fd;
    VirtualMouse m_mouse;
    QSocketNotifier m_notifier;
};

// The system's enumeration, told by the test.
class FixtureEnumerator final : public HidrawEnumerator {
public:
    QList<HidrawNode> enumerate() override { return nodes; }
    QList<HidrawNode> nodes;
};

HidrawNode mouseNode(int number, QByteArray descriptor = MouseInterfaceDescriptor) {
    HidrawNode node;
    node.syspath = QStringLiteral("/sys/devices/usb1/hidraw/hidraw%1").arg(number);
    node.devnode = QStringLiteral("/dev/hidraw%1").arg(number);
    node.info = {0xA8A4, 0x5120, QStringLiteral("KRV512QX"), QStringLiteral("SN1"), 1, std::nullopt, {}};
    node.reportDescriptor = std::move(descriptor);
    return node;
}

// The bus: nodes are socket pairs, the program's end opened by the access, the other end a VirtualNode.
struct Bus {
    explicit Bus(std::unique_ptr<GrantStore> grants = nullptr) {
        auto owned = std::make_unique<FixtureEnumerator>();
        enumerator = owned.get();
        enumerator->nodes << mouseNode(3);
        access = std::make_unique<HidrawAccess>(std::move(owned), MonotonicClock::system(), std::move(grants),
                                                platform());
        registry = std::make_unique<HidRegistry>(*access, MonotonicClock::system(), 100ms);
        access->setChooser(&chooser);
    }
    ~Bus() { access->setChooser(nullptr); }

    HidrawAccess::Platform platform() {
        return {[this](const QString& devnode) {
                    int fds[2];
                    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) < 0)
                        return -1;
                    peers[devnode] =
                        std::make_unique<VirtualNode>(fds[1], VirtualMouse(VirtualMouse::Connection::Cable));
                    return fds[0];
                },
                [this](const QString& devnode) { return !forbidden.contains(devnode); }};
    }

    QList<HidDeviceEntry> list() { return QCoro::waitFor(registry->devices()); }

    AnsweringChooser chooser;
    FixtureEnumerator* enumerator = nullptr;
    std::map<QString, std::unique_ptr<VirtualNode>> peers;
    QStringList forbidden;
    std::unique_ptr<HidrawAccess> access;
    std::unique_ptr<HidRegistry> registry;
};

quint8 commandOf(const HidReply& reply) {
    return reply.data.isEmpty() ? 0 : quint8(reply.data.at(0));
}

} // namespace

class HidrawAccessTest : public QObject {
    Q_OBJECT

private slots:
    void describesTheNodeFromItsDescriptor();
    void exchangesThroughTheNode();
    void keyboardReportsNeverReachTheChannel();
    void unplugDuringAnExchange();
    void replugGivesANewDeviceObject();
    void grantsAreRememberedAndAskedForOnlyOnTheUsersAction();
    void aDeviceTheUserMayNotOpenIsOfferedAsSuch();
    void aMalformedDescriptorListsNothing();
};

void HidrawAccessTest::describesTheNodeFromItsDescriptor() {
    Bus bus;
    const std::optional<HidAccess::DeviceList> devices = QCoro::waitFor(bus.access->getDevices());
    QVERIFY(devices && devices->size() == 1);
    const HidDeviceInfo& info = devices->first()->info();
    QCOMPARE(*info.collections, (QList<HidCollection>{{1, 2}, {1, 6}, {0xFF01, 0x10}}));
    QCOMPARE(info.vendorId, 0xA8A4);
    QCOMPARE(bus.list().size(), 1);
}

void HidrawAccessTest::exchangesThroughTheNode() {
    Bus bus;
    CommandQueue queue(*bus.registry, bus.list().first().address);
    const HidReply reply = QCoro::waitFor(queue.getDeviceData(hex("f003")));
    QCOMPARE(commandOf(reply), quint8(0x03));
    QCOMPARE(reply.data.size(), VirtualMouse::FrameDataLength);

    // The program wrote the report id, then 63 data bytes.
    const QByteArray written = bus.peers.at(QStringLiteral("/dev/hidraw3"))->written.first();
    QCOMPARE(written.size(), 64);
    QCOMPARE(written.left(2), hex("f003"));
}

void HidrawAccessTest::keyboardReportsNeverReachTheChannel() {
    Bus bus;
    CommandQueue queue(*bus.registry, bus.list().first().address);
    QCOMPARE(commandOf(QCoro::waitFor(queue.getDeviceData(hex("f003")))), quint8(0x03));

    HidDevice* device = bus.registry->entry(queue.address())->device;
    QSignalSpy delivered(device, &HidDevice::inputReport);
    VirtualNode& node = *bus.peers.at(QStringLiteral("/dev/hidraw3"));
    node.holdReplies = true;
    auto exchange = queue.getDeviceData(hex("f008a50b2c"));
    QTRY_COMPARE(node.held.size(), 1);
    node.send(hex("0200000400000000")); // a key press of the keyboard collection
    node.send(hex("010100000000"));     // a button of the boot mouse
    node.send(node.held.takeFirst());
    const HidReply reply = QCoro::waitFor(exchange);
    QCOMPARE(commandOf(reply), quint8(0x08));
    QCOMPARE(delivered.size(), 1);
}

void HidrawAccessTest::unplugDuringAnExchange() {
    Bus bus;
    QSignalSpy removed(bus.access.get(), &HidAccess::deviceDisconnected);
    CommandQueue queue(*bus.registry, bus.list().first().address);
    QCOMPARE(commandOf(QCoro::waitFor(queue.getDeviceData(hex("f003")))), quint8(0x03));

    VirtualNode& node = *bus.peers.at(QStringLiteral("/dev/hidraw3"));
    node.holdReplies = true;
    auto exchange = queue.getDeviceData(hex("f008a50b2c"));
    QTRY_COMPARE(node.held.size(), 1);
    node.close();
    const HidReply reply = QCoro::waitFor(exchange);
    QVERIFY(reply.data.isEmpty());
    QTRY_COMPARE(removed.size(), 1);
    // The system's own removal notice comes after; it is not announced twice.
    emit bus.enumerator->nodeRemoved(QStringLiteral("/sys/devices/usb1/hidraw/hidraw3"));
    QCOMPARE(removed.size(), 1);
    QVERIFY(QCoro::waitFor(queue.getDeviceData(hex("f003"))).data.isEmpty());
    QVERIFY(bus.list().isEmpty());
}

void HidrawAccessTest::replugGivesANewDeviceObject() {
    Bus bus;
    const HidDeviceEntry before = bus.list().first();
    emit bus.enumerator->nodeRemoved(mouseNode(3).syspath);
    QTest::qWait(0);
    QVERIFY(!before.device);
    emit bus.enumerator->nodeAdded(mouseNode(3));
    const HidDeviceEntry after = bus.list().first();
    QVERIFY(after.address != before.address);
    CommandQueue queue(*bus.registry, after.address);
    QCOMPARE(commandOf(QCoro::waitFor(queue.getDeviceData(hex("f003")))), quint8(0x03));
}

void HidrawAccessTest::grantsAreRememberedAndAskedForOnlyOnTheUsersAction() {
    QString stored;
    const auto grants = [&stored] {
        return std::make_unique<GrantStore>(GrantStore::Persistence{
            [&stored] { return stored; }, [&stored](const QString& text) { stored = text; }});
    };
    {
        Bus bus(grants());
        QVERIFY(bus.list().isEmpty());
        QCOMPARE(bus.chooser.requestCount(), 0);
        const auto granted =
            QCoro::waitFor(bus.registry->devices(true, {HidRegistry::CommandInterface}, true));
        QCOMPARE(granted.size(), 1);
        QCOMPARE(bus.chooser.requestCount(), 1);
    }
    // Another run, the same store: the device is granted without asking.
    Bus again(grants());
    QCOMPARE(again.list().size(), 1);
    QCOMPARE(again.chooser.requestCount(), 0);
}

void HidrawAccessTest::aDeviceTheUserMayNotOpenIsOfferedAsSuch() {
    Bus bus(std::make_unique<GrantStore>(
        GrantStore::Persistence{[] { return QString(); }, [](const QString&) {}}));
    bus.forbidden << QStringLiteral("/dev/hidraw3");
    bus.chooser.answerNone();
    QVERIFY(QCoro::waitFor(bus.registry->devices(true, {HidRegistry::CommandInterface}, true)).isEmpty());
    QCOMPARE(bus.chooser.lastCandidates().size(), 1);
    QVERIFY(!bus.chooser.lastCandidates().first().accessible);
}

void HidrawAccessTest::aMalformedDescriptorListsNothing() {
    Bus bus;
    emit bus.enumerator->nodeAdded(mouseNode(4, hex("05010902a101")));
    QCOMPARE(bus.list().size(), 1);
}

QTEST_GUILESS_MAIN(HidrawAccessTest)
#include "hidrawaccesstest.moc"
