#include "protocol/notificationdecoder.h"

#include "sim/virtualmouse.h"

#include <QTest>

namespace {

// A 63-byte input report from R[0], given in hexadecimal.
QByteArray report(const char* hex) {
    return QByteArray::fromHex(hex).leftJustified(VirtualMouse::FrameDataLength, '\0');
}

// The notification's name followed by the record's values, or "none".
QString describe(const std::optional<Notification>& notification) {
    if (!notification)
        return QStringLiteral("none");
    QStringList parts{NotificationDecoder::name(*notification)};
    if (const auto* status = std::get_if<StatusNotice>(&*notification))
        parts << QString::number(status->dpi) << QString::number(status->reportRate);
    if (const auto* battery = std::get_if<BatteryNotice>(&*notification))
        parts << QString::number(battery->battery) << QString::number(battery->charge_flag);
    if (const auto* status = std::get_if<MouseStatusNotice>(&*notification))
        parts << QString::number(status->mouse_status);
    return parts.join(QLatin1Char(' '));
}

} // namespace

class NotificationDecoderTest : public QObject {
    Q_OBJECT

private slots:
    void decodesEachRow_data() {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QString>("expected");

        QTest::newRow("dpi level 3, rate 4") << report("fa 00000000000000 03 04") << "statu 2 3";
        QTest::newRow("dpi level byte 0xd0 is no notice") << report("fa 00000000000000 d0 04") << "none";
        QTest::newRow("battery") << report("30 000000000000 50 01") << "battery 80 1";
        QTest::newRow("mouse status") << report("f0 ed 000000000000 02") << "mouse_status 2";
        QTest::newRow("f0 without its marker") << report("f0 ee 000000000000 02") << "none";
        QTest::newRow("match") << report("13 e2") << "match";
        QTest::newRow("13 without its marker") << report("13 e3") << "none";
        QTest::newRow("configuration reply") << report("0e a50b2e010101") << "none";
        QTest::newRow("button reply") << report("08 a50b2c") << "none";
        QTest::newRow("empty reply") << QByteArray() << "none";
    }

    void decodesEachRow() {
        QFETCH(QByteArray, report);
        QFETCH(QString, expected);
        QCOMPARE(describe(NotificationDecoder::decode(report)), expected);
    }

    // A report cut short must not be read past its end, nor be taken for the notice it begins like.
    void shortReportsGiveNothingUnlessComplete_data() {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QString>("expected");

        QTest::newRow("dpi without rate byte") << QByteArray::fromHex("fa00000000000000 03") << "none";
        QTest::newRow("dpi just complete") << QByteArray::fromHex("fa00000000000000 0304") << "statu 2 3";
        QTest::newRow("battery without charge byte") << QByteArray::fromHex("30000000000000 50") << "none";
        QTest::newRow("battery just complete")
            << QByteArray::fromHex("30000000000000 5000") << "battery 80 0";
        QTest::newRow("mouse status without status") << QByteArray::fromHex("f0ed000000000000") << "none";
        QTest::newRow("lone match code") << QByteArray::fromHex("13") << "none";
        QTest::newRow("match of two bytes") << QByteArray::fromHex("13e2") << "match";
        QTest::newRow("lone dpi code") << QByteArray::fromHex("fa") << "none";
    }

    void shortReportsGiveNothingUnlessComplete() { decodesEachRow(); }

    void decodesWhatTheMouseSends() {
        VirtualMouse mouse(VirtualMouse::Connection::Cable, "101", 64, true);
        // The factory level is the second; one press moves to the third at 1000 Hz.
        QCOMPARE(describe(NotificationDecoder::decode(mouse.pressDpiButton())), QStringLiteral("statu 2 3"));
        QCOMPARE(describe(NotificationDecoder::decode(mouse.batteryNotification())),
                 QStringLiteral("battery 64 1"));
        QCOMPARE(describe(NotificationDecoder::decode(VirtualMouse::linkStatusNotification(1))),
                 QStringLiteral("mouse_status 1"));
        QCOMPARE(describe(NotificationDecoder::decode(VirtualMouse::matchNotification())),
                 QStringLiteral("match"));
    }
};

QTEST_GUILESS_MAIN(NotificationDecoderTest)
#include "notificationdecodertest.moc"
