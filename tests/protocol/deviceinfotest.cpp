#include "protocol/deviceinfo.h"

#include "protocol/batteryinfo.h"
#include "protocol/notificationdecoder.h"
#include "sim/virtualmouse.h"

#include <QTest>

namespace {

QByteArray exchange(VirtualMouse& mouse, const CommandFrame& frame) {
    const QList<QByteArray> replies = mouse.handleOutputReport(frame.reportId(), frame.reportData());
    return replies.isEmpty() ? QByteArray() : replies.first();
}

QByteArray versionReply(const QByteArray& digits) {
    return (QByteArray(22, '\0') + digits).leftJustified(63, '\0');
}

} // namespace

class DeviceInfoTest : public QObject {
    Q_OBJECT

private slots:
    void versionFromReply_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("version");
        QTest::newRow("1 0 1") << versionReply("101") << "1.0.1";
        QTest::newRow("letter reads 0") << versionReply("2A5") << "2.0.5";
        QTest::newRow("control bytes read 0") << versionReply(QByteArray::fromHex("ff2f3a")) << "0.0.0";
        QTest::newRow("empty reply") << QByteArray() << "0.0.0";
        QTest::newRow("cut after the first digit") << QByteArray(22, '\0') + "3"
                                                   << "3.0.0";
        QTest::newRow("command byte not examined") << versionReply("209").replace(0, 1, "\x30") << "2.0.9";
    }

    void versionFromReply() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, version);
        QCOMPARE(DeviceInfo::versionFromReply(reply), version);
    }

    void versionFromTheMouse() {
        VirtualMouse mouse(VirtualMouse::Connection::Cable, "201");
        QCOMPARE(DeviceInfo::versionFromReply(exchange(mouse, DeviceInfo::versionRequest())),
                 QStringLiteral("2.0.1"));
    }

    void batteryFromTheMousesAnswer() {
        VirtualMouse mouse(VirtualMouse::Connection::Receiver, "101", 80, true);
        const std::optional<Notification> notice =
            NotificationDecoder::decode(exchange(mouse, CommandFrame::battery()));
        QVERIFY(notice && std::holds_alternative<BatteryNotice>(*notice));
        QCOMPARE(BatteryInfo::fromNotice(std::get<BatteryNotice>(*notice)), (BatteryInfo{80, 1}));
    }

    void connectionKind_data() {
        QTest::addColumn<QString>("productName");
        QTest::addColumn<int>("vendorId");
        QTest::addColumn<int>("productId");
        QTest::addColumn<bool>("cable");

        QTest::newRow("receiver") << "USB DONGLE" << 43173 << 0x5121 << false;
        QTest::newRow("receiver name on the cable's vendor id") << "USB DONGLE" << 43172 << 0x5121 << true;
        QTest::newRow("mouse on its cable") << "KRV512QX" << 43172 << 0x5120 << true;
        QTest::newRow("other vendor id") << "KRV512QX" << 0xA8A6 << 0x5120 << false;
        QTest::newRow("Z4s Pro decides before Z4s") << "Mouse Z4s Pro" << 14391 << 16402 << false;
        QTest::newRow("Z4s Pro on its cable") << "Z4s Pro" << 14391 << 16403 << true;
        QTest::newRow("Z4s on its cable") << "Z4s" << 14391 << 16402 << true;
        QTest::newRow("P20 W2 on its cable") << "P20 W2" << 14391 << 16780 << true;
        QTest::newRow("P20 W2 rule ignores the cable vendor id") << "P20 W2" << 43172 << 16780 << false;
    }

    void connectionKind() {
        QFETCH(QString, productName);
        QFETCH(int, vendorId);
        QFETCH(int, productId);
        QFETCH(bool, cable);
        QCOMPARE(DeviceInfo::connectionKind(productName, vendorId, productId),
                 cable ? ConnectionKind::Cable : ConnectionKind::Receiver);
    }
};

QTEST_GUILESS_MAIN(DeviceInfoTest)
#include "deviceinfotest.moc"
