#include "protocol/commandframe.h"

#include <QTest>

class CommandFrameTest : public QObject {
    Q_OBJECT

private slots:
    void everyCommandHasItsHeader_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("start"); // the frame from F[0]; the rest must be zero

        QTest::newRow("version") << CommandFrame::version().bytes() << QByteArray::fromHex("f003");
        QTest::newRow("read buttons")
            << CommandFrame::readButtons().bytes() << QByteArray::fromHex("f008 a50b2c0000000000");
        QTest::newRow("write buttons")
            << CommandFrame::writeButtons().bytes() << QByteArray::fromHex("f009 a5222c000000");
        QTest::newRow("read configuration")
            << CommandFrame::readConfiguration().bytes() << QByteArray::fromHex("f00e a50b2e0101010000");
        QTest::newRow("write configuration")
            << CommandFrame::writeConfiguration().bytes() << QByteArray::fromHex("f00f ae0a2f0101010000");
        QTest::newRow("commit macro memory")
            << CommandFrame::commitMacroMemory().bytes() << QByteArray::fromHex("f010 a522000000050000");
        QTest::newRow("light mode") << CommandFrame::setLightMode(0x81).bytes()
                                    << QByteArray::fromHex("f021 0000030000000000 81");
        QTest::newRow("battery") << CommandFrame::battery().bytes()
                                 << QByteArray::fromHex("f030 a50b2e0101010000");
        QTest::newRow("read macro memory")
            << CommandFrame::readMacroMemory(56, 0x0FC8).bytes() << QByteArray::fromHex("060c 38c80f");
        QTest::newRow("reset macro memory")
            << CommandFrame::resetMacroMemory().bytes() << QByteArray::fromHex("060f 04");
    }

    void everyCommandHasItsHeader() {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, start);
        QCOMPARE(frame.size(), CommandFrame::Size);
        QCOMPARE(frame.toHex(' '), start.leftJustified(CommandFrame::Size, '\0').toHex(' '));
    }

    void goesOutAsReportIdAndSixtyThreeDataBytes() {
        const CommandFrame frame = CommandFrame::readConfiguration();
        QCOMPARE(frame.reportId(), quint8(0xF0));
        QCOMPARE(frame.reportData().size(), 63);
        QCOMPARE(frame.reportData().left(3), QByteArray::fromHex("0ea50b"));
        QCOMPARE(CommandFrame::resetMacroMemory().reportId(), quint8(0x06));
    }

    void neverGrowsPastItsReport() {
        CommandFrame frame(CommandFrame::CommandReportId, 0x01);
        frame.setBytes(60, QByteArray::fromHex("0102030405060708"));
        frame.setByte(64, 0xFF);
        frame.setByte(-1, 0xFF);
        QCOMPARE(frame.bytes().size(), CommandFrame::Size);
        QCOMPARE(frame.bytes().right(5), QByteArray::fromHex("0001020304"));
        QCOMPARE(frame.byteAt(0), quint8(0xF0));
    }
};

QTEST_GUILESS_MAIN(CommandFrameTest)
#include "commandframetest.moc"
