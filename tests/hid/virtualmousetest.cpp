#include "sim/virtualmouse.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <iterator>

namespace {

// A whole 64-byte frame written as hexadecimal from F[0], zero-padded like the frames the host builds.
struct Frame {
    quint8 reportId;
    QByteArray data;
};

Frame frame(const char* hex) {
    const QByteArray bytes = QByteArray::fromHex(hex);
    return {quint8(bytes.at(0)), bytes.mid(1).leftJustified(VirtualMouse::FrameDataLength, '\0')};
}

// Input-report data written as hexadecimal from R[0], zero-padded to the report's length.
QByteArray report(const char* hex) {
    return QByteArray::fromHex(hex).leftJustified(VirtualMouse::FrameDataLength, '\0');
}

QByteArray zeros(int count) {
    return QByteArray(count, '\0');
}

QList<QByteArray> send(VirtualMouse& mouse, const Frame& f) {
    return mouse.handleOutputReport(f.reportId, f.data);
}

QList<QByteArray> send(VirtualMouse& mouse, const char* hex) {
    return send(mouse, frame(hex));
}

// A memory write frame with its checksum over F[4] to F[63].
Frame memoryPiece(int address, const QByteArray& bytes) {
    QByteArray data = zeros(VirtualMouse::FrameDataLength);
    data[0] = char(0x0D);
    data[3] = char(bytes.size());
    data[4] = char(address & 0xFF);
    data[5] = char(address >> 8);
    data.replace(7, bytes.size(), bytes);
    quint8 sum = 0;
    for (int i = 3; i < data.size(); ++i)
        sum = quint8(sum + quint8(data.at(i)));
    data[2] = char(sum);
    return {0xF0, data};
}

Frame memoryRead(int address, int length) {
    QByteArray data = zeros(VirtualMouse::FrameDataLength);
    data[0] = char(0x0C);
    data[1] = char(length);
    data[2] = char(address & 0xFF);
    data[3] = char(address >> 8);
    return {0x06, data};
}

QByteArray pattern(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 256 + 3) & 0xFF);
    return bytes;
}

// Fills the whole macro memory through unchecked 56-byte pieces, as a raw upload sends them.
void fillMemory(VirtualMouse& mouse, const QByteArray& bytes) {
    for (int offset = 0; offset < bytes.size(); offset += 56) {
        Frame piece = memoryPiece(offset, bytes.mid(offset, 56));
        piece.data[2] = 0;
        QCOMPARE(send(mouse, piece).size(), 1);
    }
}

const char* const FactoryButtonEntries =
    "20010000 20020000 20040000 20080000 20100000 21550000 21380100 2138ff00";

} // namespace

Q_DECLARE_METATYPE(Frame)
Q_DECLARE_METATYPE(VirtualMouse::Connection)

class VirtualMouseTest : public QObject {
    Q_OBJECT

private slots:
    void identityFollowsTheConnection_data();
    void identityFollowsTheConnection();
    void versionReplyCarriesTheDigits_data();
    void versionReplyCarriesTheDigits();
    void batteryAnswerIsTheCurrentBatteryReport();
    void factoryBlocksAreRead();
    void buttonWritesReadBack_data();
    void buttonWritesReadBack();
    void configurationWriteReadsBackWithTheMouseLightMode();
    void writesAreAcknowledgedWithTheirEcho_data();
    void writesAreAcknowledgedWithTheirEcho();
    void workedMacroUploadLandsInMemory();
    void memoryReadsConcatenateIntoTheWholeMemory();
    void refusedPieceChangesNothing_data();
    void refusedPieceChangesNothing();
    void memoryResetRestoresFactoryMemory();
    void dpiButtonStepsThroughTheLevelsInUse_data();
    void dpiButtonStepsThroughTheLevelsInUse();
    void dpiButtonCyclesFromTheFactoryLevel();
    void unpromptedReportsHaveTheirBytes();
    void malformedFramesAreIgnored_data();
    void malformedFramesAreIgnored();
    void randomFramesNeverBreakTheMouse();
};

void VirtualMouseTest::identityFollowsTheConnection_data() {
    QTest::addColumn<VirtualMouse::Connection>("connection");
    QTest::addColumn<int>("vendorId");
    QTest::addColumn<QString>("nameHolds");
    QTest::newRow("cable") << VirtualMouse::Connection::Cable << 0xA8A4 << QStringLiteral("KRV512QX");
    QTest::newRow("receiver") << VirtualMouse::Connection::Receiver << 0xA8A5 << QStringLiteral("USB DONGLE");
}

void VirtualMouseTest::identityFollowsTheConnection() {
    QFETCH(VirtualMouse::Connection, connection);
    QFETCH(int, vendorId);
    QFETCH(QString, nameHolds);
    const VirtualMouse mouse(connection);
    QCOMPARE(mouse.connection(), connection);
    QCOMPARE(int(mouse.vendorId()), vendorId);
    QVERIFY(mouse.productName().contains(nameHolds));
    if (connection == VirtualMouse::Connection::Cable)
        QCOMPARE(mouse.productName(), nameHolds);
}

void VirtualMouseTest::versionReplyCarriesTheDigits_data() {
    QTest::addColumn<QByteArray>("digits");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("digits") << QByteArrayLiteral("101")
                            << report("03 000000000000000000000000000000000000000000 313031");
    QTest::newRow("non-digit kept for the host to judge")
        << QByteArrayLiteral("2A5") << report("03 000000000000000000000000000000000000000000 324135");
    QTest::newRow("too few digits") << QByteArrayLiteral("1")
                                    << report("03 000000000000000000000000000000000000000000 31");
}

void VirtualMouseTest::versionReplyCarriesTheDigits() {
    QFETCH(QByteArray, digits);
    QFETCH(QByteArray, expected);
    VirtualMouse mouse(VirtualMouse::Connection::Cable, digits);
    QCOMPARE(send(mouse, "f0 03"), QList<QByteArray>{expected});
}

void VirtualMouseTest::batteryAnswerIsTheCurrentBatteryReport() {
    VirtualMouse mouse(VirtualMouse::Connection::Receiver, "101", 80, true);
    const char* const batteryRequest = "f0 30 a5 0b 2e 01 01 01 00 00";
    QCOMPARE(send(mouse, batteryRequest), QList<QByteArray>{report("30 000000000000 50 01")});
    QCOMPARE(mouse.batteryNotification(), report("30 000000000000 50 01"));

    mouse.setBattery(15, false);
    QCOMPARE(send(mouse, batteryRequest), QList<QByteArray>{report("30 000000000000 0f 00")});
    QCOMPARE(mouse.batteryNotification(), report("30 000000000000 0f 00"));
}

void VirtualMouseTest::factoryBlocksAreRead() {
    VirtualMouse mouse(VirtualMouse::Connection::Cable);
    const QByteArray buttons = QByteArrayLiteral("08a50b2c000000") + FactoryButtonEntries;
    QCOMPARE(send(mouse, "f0 08 a5 0b 2c 00 00 00 00 00"), QList<QByteArray>{report(buttons.constData())});

    // Light 0, rate 1000 Hz, six levels, level 2 of 800/1200/1600/3200/6400/12000, then lift-off 1,
    // response 8, sleep 10 minutes, wake-up by moving.
    const QByteArray configuration =
        QByteArrayLiteral("0ea50b2e01010100 00 04 06 02 2003 b004 4006 800c 0019 e02e") + zeros(23).toHex() +
        "00 01 00 08 0a 00 10";
    QCOMPARE(send(mouse, "f0 0e a5 0b 2e 01 01 01 00 00"),
             QList<QByteArray>{report(configuration.constData())});
    QCOMPARE(mouse.configurationBlock(), report(configuration.constData()).mid(8, 46));
}

void VirtualMouseTest::buttonWritesReadBack_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::newRow("left and right swapped")
        << QByteArrayLiteral("20020000 20010000 20040000 20080000 20100000 21550000 21380100 2138ff00");
    QTest::newRow("reset of all buttons leaves the fixed slots zero")
        << QByteArrayLiteral("20010000 20020000 20040000 20080000 20100000 00000000 00000000 00000000");
    QTest::newRow("macro on forward")
        << QByteArrayLiteral("20010000 20020000 20040000 20080000 70020001 21550000 21380100 2138ff00");
}

void VirtualMouseTest::buttonWritesReadBack() {
    QFETCH(QByteArray, entries);
    VirtualMouse mouse(VirtualMouse::Connection::Cable);
    const QByteArray write = QByteArrayLiteral("f0 09 a5 22 2c 00 00 00") + entries;
    QCOMPARE(send(mouse, write.constData()).size(), 1);
    QCOMPARE(mouse.buttonBlock(), QByteArray::fromHex(entries));
    const QByteArray expected = QByteArrayLiteral("08a50b2c000000") + entries;
    QCOMPARE(send(mouse, "f0 08 a5 0b 2c 00 00 00 00 00"), QList<QByteArray>{report(expected.constData())});
}

void VirtualMouseTest::configurationWriteReadsBackWithTheMouseLightMode() {
    VirtualMouse mouse(VirtualMouse::Connection::Cable);
    send(mouse, "f0 21 00 00 03 00 00 00 00 00 05");
    const QByteArray fields = QByteArrayLiteral("040603 2003 4006 800c 0019 e02e 50c3") + zeros(23).toHex() +
                              "01 02 01 04 00 01 11";
    const QByteArray write = QByteArrayLiteral("f0 0f ae 0a 2f 01 01 01 00 00") + fields;
    QCOMPARE(send(mouse, write.constData()).size(), 1);

    const QByteArray expected = QByteArrayLiteral("0ea50b2e01010100 05") + fields;
    QCOMPARE(send(mouse, "f0 0e a5 0b 2e 01 01 01 00 00"), QList<QByteArray>{report(expected.constData())});

    // A later write, whose light byte is always zero, leaves the light as the mouse has it.
    QCOMPARE(send(mouse, write.constData()).size(), 1);
    QCOMPARE(mouse.configurationBlock().at(0), char(5));
}

void VirtualMouseTest::writesAreAcknowledgedWithTheirEcho_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("buttons") << QByteArrayLiteral("f0 09 a5 22 2c 00 00 00 20 01")
                             << QByteArrayLiteral("09a5222c0000002001");
    QTest::newRow("configuration") << QByteArrayLiteral("f0 0f ae 0a 2f 01 01 01 00 00 04")
                                   << QByteArrayLiteral("0fae0a2f0101010000");
    QTest::newRow("commit") << QByteArrayLiteral("f0 10 a5 22 00 00 00 05")
                            << QByteArrayLiteral("10a5220000000500");
    QTest::newRow("light mode") << QByteArrayLiteral("f0 21 00 00 03 00 00 00 00 00 02")
                                << QByteArrayLiteral("210000030000000000");
    QTest::newRow("memory reset") << QByteArrayLiteral("06 0f 04") << QByteArrayLiteral("0f04");
}

void VirtualMouseTest::writesAreAcknowledgedWithTheirEcho() {
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, expected);
    VirtualMouse mouse(VirtualMouse::Connection::Cable);
    QCOMPARE(send(mouse, request.constData()), QList<QByteArray>{report(expected.constData())});
}

void VirtualMouseTest::workedMacroUploadLandsInMemory() {
    const QByteArray image =
        QByteArray::fromHex("44004000 4c00") + zeros(58) +
        QByteArray::fromHex("00008000 32004204 02008204 0a004102 31014302 02000302 02008102");
    QCOMPARE(image.size(), 92);
    VirtualMouse mouse(VirtualMouse::Connection::Receiver);

    const QByteArray first = QByteArrayLiteral("f0 0d 00 08 38 00 00 00") + image.left(56).toHex();
    const QByteArray second = QByteArrayLiteral("f0 0d 00 2c 24 38 00 00") + image.mid(56).toHex();
    QCOMPARE(send(mouse, first.constData()), QList<QByteArray>{report("0d 00 08 38 00 00 00 44 00")});
    QCOMPARE(send(mouse, second.constData()), QList<QByteArray>{report("0d 00 2c 24 38 00 00 00 00")});
    QCOMPARE(mouse.commitCount(), 0);
    QCOMPARE(send(mouse, "f0 10 a5 22 00 00 00 05").size(), 1);

    QCOMPARE(mouse.commitCount(), 1);
    QCOMPARE(mouse.macroMemory(), image + zeros(4096 - 92));
}

void VirtualMouseTest::memoryReadsConcatenateIntoTheWholeMemory() {
    VirtualMouse mouse(VirtualMouse::Connection::Cable);
    const QByteArray memory = pattern(4096);
    fillMemory(mouse, memory);
    QCOMPARE(mouse.macroMemory(), memory);

    QCOMPARE(send(mouse, memoryRead(0x0100, 4)),
             QList<QByteArray>{QByteArray::fromHex("0c 04 00 01 00 00 00 00") + memory.mid(0x0100, 4)});

    // The host's read-back: 74 requests of 56 bytes (8 at the end), each reply taken from R[8] on.
    QByteArray readBack;
    for (int offset = 0; offset < 4096; offset += 56) {
        const QList<QByteArray> replies = send(mouse, memoryRead(offset, std::min(56, 4096 - offset)));
        QCOMPARE(replies.size(), 1);
        readBack += replies.first().mid(8);
    }
    QCOMPARE(readBack.left(4096), memory);
}

void VirtualMouseTest::refusedPieceChangesNothing_data() {
    QTest::addColumn<Frame>("piece");
    const Frame valid = memoryPiece(0x0200, QByteArray::fromHex("0a0b0c0d"));
    Frame badChecksum = valid;
    badChecksum.data[2] = char(quint8(valid.data.at(2)) + 1);
    Frame corruptedData = valid;
    corruptedData.data[8] = char(0xFF);
    Frame noBytes = memoryPiece(0x0200, {});
    Frame tooLong = memoryPiece(0x0200, pattern(55));
    tooLong.data[3] = char(57);
    tooLong.data[2] = 0;
    QTest::newRow("checksum off by one") << badChecksum;
    QTest::newRow("data changed after summing") << corruptedData;
    QTest::newRow("no bytes") << noBytes;
    QTest::newRow("longer than a frame carries") << tooLong;
    QTest::newRow("past the memory's end") << memoryPiece(4090, pattern(8));
}

void VirtualMouseTest::refusedPieceChangesNothing() {
    QFETCH(Frame, piece);
    VirtualMouse mouse(VirtualMouse::Connection::Cable);
    const QByteArray before = pattern(4096);
    fillMemory(mouse, before);
    QCOMPARE(send(mouse, piece), QList<QByteArray>{});
    QCOMPARE(send(mouse, "f0 10 a5 22 00 00 00 05").size(), 1);
    QCOMPARE(mouse.macroMemory(), before);
}

void VirtualMouseTest::memoryResetRestoresFactoryMemory() {
    VirtualMouse mouse(VirtualMouse::Connection::Cable);
    fillMemory(mouse, pattern(4096));
    QCOMPARE(send(mouse, "06 0f 04").size(), 1);
    QCOMPARE(mouse.macroMemory(), zeros(4096));
    QCOMPARE(send(mouse, memoryRead(0, 56)), QList<QByteArray>{QByteArray::fromHex("0c 38") + zeros(6 + 56)});
}

void VirtualMouseTest::dpiButtonStepsThroughTheLevelsInUse_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("nextLevel");
    QTest::newRow("next level") << 6 << 2 << 3;
    QTest::newRow("last level wraps") << 6 << 6 << 1;
    QTest::newRow("two levels") << 2 << 2 << 1;
    QTest::newRow("single level") << 1 << 1 << 1;
    QTest::newRow("level beyond the count") << 3 << 6 << 1;
    QTest::newRow("no level stored") << 4 << 0 << 2;
    QTest::newRow("count zero acts as one") << 0 << 1 << 1;
}

void VirtualMouseTest::dpiButtonStepsThroughTheLevelsInUse() {
    QFETCH(int, count);
    QFETCH(int, level);
    QFETCH(int, nextLevel);
    VirtualMouse mouse(VirtualMouse::Connection::Cable);
    Frame write = frame("f0 0f ae 0a 2f 01 01 01 00 00 02");
    write.data[10] = char(count);
    write.data[11] = char(level);
    QCOMPARE(send(mouse, write).size(), 1);

    QByteArray expected = report("fa 00000000000000 00 02");
    expected[8] = char(nextLevel);
    QCOMPARE(mouse.pressDpiButton(), expected);
    QCOMPARE(mouse.configurationBlock().at(3), char(nextLevel));
}

void VirtualMouseTest::dpiButtonCyclesFromTheFactoryLevel() {
    VirtualMouse mouse(VirtualMouse::Connection::Receiver);
    QList<int> levels;
    for (int press = 0; press < 6; ++press)
        levels << quint8(mouse.pressDpiButton().at(8));
    QCOMPARE(levels, (QList<int>{3, 4, 5, 6, 1, 2}));
    QCOMPARE(send(mouse, "f0 0e a5 0b 2e 01 01 01 00 00").first().at(11), char(2));
}

void VirtualMouseTest::unpromptedReportsHaveTheirBytes() {
    QCOMPARE(VirtualMouse::linkStatusNotification(1), report("f0 ed 000000000000 01"));
    QCOMPARE(VirtualMouse::linkStatusNotification(0), report("f0 ed"));
    QCOMPARE(VirtualMouse::matchNotification(), report("13 e2"));
}

void VirtualMouseTest::malformedFramesAreIgnored_data() {
    QTest::addColumn<Frame>("request");
    const Frame version = frame("f0 03");
    const Frame configuration = frame("f0 0f ae 0a 2f 01 01 01 00 00 01 01 01 ff ff");
    QTest::newRow("no data") << Frame{0xF0, {}};
    QTest::newRow("short version request") << Frame{0xF0, version.data.left(8)};
    QTest::newRow("long version request") << Frame{0xF0, version.data + char(0)};
    QTest::newRow("short configuration write") << Frame{0xF0, configuration.data.left(14)};
    QTest::newRow("unknown report id") << Frame{0x01, version.data};
    QTest::newRow("report id zero") << Frame{0x00, version.data};
    QTest::newRow("unknown command") << frame("f0 55 a5 0b 2e 01 01 01");
    QTest::newRow("command sent with the memory report id") << frame("06 03");
    QTest::newRow("memory command sent with the command report id") << frame("f0 0c 38 00 00");
    QTest::newRow("memory read of no bytes") << memoryRead(0, 0);
    QTest::newRow("memory read longer than a report carries") << memoryRead(0, 57);
    QTest::newRow("memory read past the end") << memoryRead(4092, 8);
    QTest::newRow("short memory reset") << Frame{0x06, QByteArray::fromHex("0f04")};
}

void VirtualMouseTest::malformedFramesAreIgnored() {
    QFETCH(Frame, request);
    VirtualMouse mouse(VirtualMouse::Connection::Cable);
    fillMemory(mouse, pattern(4096));
    const VirtualMouse before = mouse;
    QCOMPARE(send(mouse, request), QList<QByteArray>{});
    QCOMPARE(mouse.configurationBlock(), before.configurationBlock());
    QCOMPARE(mouse.buttonBlock(), before.buttonBlock());
    QCOMPARE(mouse.macroMemory(), before.macroMemory());
    QCOMPARE(mouse.commitCount(), before.commitCount());
}

void VirtualMouseTest::randomFramesNeverBreakTheMouse() {
    QRandomGenerator random(512);
    VirtualMouse mouse(VirtualMouse::Connection::Cable);
    const quint8 reportIds[] = {0xF0, 0x06, 0x00, 0xFF};
    const quint8 commands[] = {0x03, 0x08, 0x09, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x21, 0x30};
    for (int i = 0; i < 20000; ++i) {
        QByteArray data(random.bounded(0, 70), '\0');
        for (char& byte : data)
            byte = char(random.bounded(256));
        if (!data.isEmpty() && random.bounded(2) == 0)
            data[0] = char(commands[random.bounded(int(std::size(commands)))]);
        const quint8 reportId = reportIds[random.bounded(int(std::size(reportIds)))];
        for (const QByteArray& reply : mouse.handleOutputReport(reportId, data))
            QVERIFY(!reply.isEmpty() && reply.size() <= 64);
        mouse.pressDpiButton();
    }
    QCOMPARE(mouse.configurationBlock().size(), VirtualMouse::ConfigurationBlockSize);
    QCOMPARE(mouse.buttonBlock().size(), VirtualMouse::ButtonBlockSize);
    QCOMPARE(mouse.macroMemory().size(), 4096);
}

QTEST_MAIN(VirtualMouseTest)
#include "virtualmousetest.moc"
