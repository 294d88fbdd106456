#include "protocol/configurationblock.h"

#include "sim/virtualmouse.h"

#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Hands a frame to the mouse as the transport would and returns its reply.
QByteArray exchange(VirtualMouse& mouse, const CommandFrame& frame) {
    const QList<QByteArray> replies = mouse.handleOutputReport(frame.reportId(), frame.reportData());
    return replies.isEmpty() ? QByteArray() : replies.first();
}

// A configuration reply in which every field has a value of its own:
// light 7, rate byte 2, 4 levels, level byte 3, DPI 400 800 1600 3200 6400 12800,
// scroll 1, lift-off 2, sensor 53, response 9, sleep 5, high speed 1, wake-up 2 / move light 1.
QByteArray distinctReply() {
    QByteArray reply = QByteArray::fromHex("0e a50b2e01010100 07 02 04 03"
                                           "9001 2003 4006 800c 0019 0032");
    reply = reply.leftJustified(47, '\0') + QByteArray::fromHex("01 02 35 09 05 01 21");
    return reply.leftJustified(VirtualMouse::FrameDataLength, '\0');
}

MouseConfig distinctConfig() {
    MouseConfig config;
    config.light_mode = 7;
    config.report_rate = 1;
    config.dpi_count = 4;
    config.dpi_flag = 4;
    config.dpi_index = 2;
    config.dpi1_value = 400;
    config.dpi2_value = 800;
    config.dpi3_value = 1600;
    config.dpi4_value = 3200;
    config.dpi5_value = 6400;
    config.dpi6_value = 12800;
    config.scroll_flag = 1;
    config.lod_value = 2;
    config.sensor_flag = 53;
    config.key_respond = 9;
    config.sleep_light = 5;
    config.highspeed_mode = 1;
    config.wakeup_flag = 2;
    config.move_light_flag = 1;
    return config;
}

QByteArray withBytes(QByteArray reply, int at, const char* hex) {
    const QByteArray bytes = QByteArray::fromHex(hex);
    return reply.replace(at, bytes.size(), bytes);
}

} // namespace

class ConfigurationBlockTest : public QObject {
    Q_OBJECT

private slots:
    void decodesEveryFieldFromItsPosition() {
        QCOMPARE(ConfigurationBlock::decode(distinctReply()), std::optional(distinctConfig()));
    }

    void decodesFieldRules_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("expected");

        const QByteArray base = distinctReply();
        QTest::newRow("level byte 0") << withBytes(base, 11, "00") << "dpi_index" << 0;
        QTest::newRow("level byte 1") << withBytes(base, 11, "01") << "dpi_index" << 0;
        QTest::newRow("level byte 3") << withBytes(base, 11, "03") << "dpi_index" << 2;
        QTest::newRow("dpi 20 03") << withBytes(base, 12, "2003") << "dpi1_value" << 800;
        QTest::newRow("dpi below 50") << withBytes(base, 16, "1400") << "dpi3_value" << 50;
        QTest::newRow("dpi 65535 held to 50000") << withBytes(base, 14, "ffff") << "dpi2_value" << 50000;
        QTest::newRow("dpi 50000 kept") << withBytes(base, 18, "50c3") << "dpi4_value" << 50000;
        QTest::newRow("wake-up nibble") << withBytes(base, 53, "10") << "wakeup_flag" << 1;
        QTest::newRow("no move light from 10") << withBytes(base, 53, "10") << "move_light_flag" << 0;
        QTest::newRow("no wake-up from 01") << withBytes(base, 53, "01") << "wakeup_flag" << 0;
        QTest::newRow("move light nibble") << withBytes(base, 53, "01") << "move_light_flag" << 1;
        QTest::newRow("rate byte 0 passed on") << withBytes(base, 9, "00") << "report_rate" << -1;
        QTest::newRow("dpi_flag follows count") << withBytes(base, 10, "06") << "dpi_flag" << 6;
    }

    void decodesFieldRules() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, field);
        QFETCH(int, expected);
        const std::optional<MouseConfig> config = ConfigurationBlock::decode(reply);
        QVERIFY(config);
        QCOMPARE(config->toJson().value(field).toInt(), expected);
    }

    void blankBlockGivesTheDefaults_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("ff ff ff") << withBytes(distinctReply(), 13, "ffffff");
        QTest::newRow("00 00 00") << withBytes(withBytes(distinctReply(), 13, "000000"), 12, "77");
        QTest::newRow("ff with other bytes garbage") << withBytes(QByteArray(63, char(0x5A)), 0,
                                                                  "0e 5a5a5a5a5a5a5a5a"
                                                                  "5a5a5a5a ffffff");
    }

    void blankBlockGivesTheDefaults() {
        QFETCH(QByteArray, reply);
        const MouseConfig defaults = MouseConfig::blankBlockDefaults();
        QCOMPARE(ConfigurationBlock::decode(reply), std::optional(defaults));
        QCOMPARE(defaults.toJson(), QJsonObject({{QStringLiteral("light_mode"), 0},
                                                 {QStringLiteral("report_rate"), 3},
                                                 {QStringLiteral("dpi_index"), 2},
                                                 {QStringLiteral("dpi_flag"), 6},
                                                 {QStringLiteral("dpi_count"), 6},
                                                 {QStringLiteral("dpi1_value"), 800},
                                                 {QStringLiteral("dpi2_value"), 1600},
                                                 {QStringLiteral("dpi3_value"), 2400},
                                                 {QStringLiteral("dpi4_value"), 3200},
                                                 {QStringLiteral("dpi5_value"), 5000},
                                                 {QStringLiteral("dpi6_value"), 12000},
                                                 {QStringLiteral("scroll_flag"), 0},
                                                 {QStringLiteral("lod_value"), 1},
                                                 {QStringLiteral("sensor_flag"), 53},
                                                 {QStringLiteral("key_respond"), 8},
                                                 {QStringLiteral("sleep_light"), 10},
                                                 {QStringLiteral("highspeed_mode"), 0},
                                                 {QStringLiteral("wakeup_flag"), 1},
                                                 {QStringLiteral("move_light_flag"), 0}}));
    }

    void foreignOrTruncatedReplyGivesNothing_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("dpi notification taken first")
            << QByteArray::fromHex("fa00000000000000 0304").leftJustified(63, '\0');
        QTest::newRow("button reply") << withBytes(distinctReply(), 0, "08");
        QTest::newRow("cut before the last field") << distinctReply().left(53);
        QTest::newRow("lone command byte") << QByteArray::fromHex("0e");
    }

    void foreignOrTruncatedReplyGivesNothing() {
        QFETCH(QByteArray, reply);
        QCOMPARE(ConfigurationBlock::decode(reply), std::nullopt);
    }

    void encodesEveryFieldAtItsPosition() {
        MouseConfig config = distinctConfig();
        config.dpi_flag = 9; // neither dpi_flag nor the light mode is written
        const QByteArray expected = QByteArray::fromHex("f00f ae0a2f0101010000 02 04 03"
                                                        "9001 2003 4006 800c 0019 0032")
                                        .leftJustified(48, '\0') +
                                    QByteArray::fromHex("01 02 35 09 05 01 21");
        QCOMPARE(ConfigurationBlock::encode(config).bytes().toHex(' '),
                 expected.leftJustified(CommandFrame::Size, '\0').toHex(' '));
    }

    void encodesTheWorkedRecord() {
        MouseConfig config;
        config.report_rate = 3;
        config.dpi_count = 6;
        config.dpi_index = 2;
        config.dpi1_value = 800;
        config.wakeup_flag = 1;
        config.move_light_flag = 1;
        const CommandFrame frame = ConfigurationBlock::encode(config);
        QCOMPARE(frame.bytes().mid(10, 5), QByteArray::fromHex("0406032003"));
        QCOMPARE(frame.byteAt(54), quint8(0x11));
    }

    // What cannot travel is brought to the nearest value that can, never wrapped into another one.
    void encodesOutOfRangeValuesAtTheirBounds() {
        struct Case {
            int MouseConfig::*field;
            int value;
            int at;
            const char* expected;
        };
        const Case cases[] = {
            {&MouseConfig::dpi1_value, 70000, 13, "50c3"},
            {&MouseConfig::dpi6_value, 0, 23, "3200"},
            {&MouseConfig::sleep_light, 300, 52, "ff"},
            {&MouseConfig::report_rate, -1, 10, "00"},
            {&MouseConfig::report_rate, std::numeric_limits<int>::max(), 10, "ff"},
            {&MouseConfig::dpi_index, -7, 12, "00"},
            {&MouseConfig::move_light_flag, 20, 54, "1f"},
            {&MouseConfig::wakeup_flag, 16, 54, "f0"},
        };
        for (const Case& c : cases) {
            MouseConfig config;
            config.wakeup_flag = 1;
            config.move_light_flag = 0;
            config.*c.field = c.value;
            const QByteArray expected = QByteArray::fromHex(c.expected);
            QCOMPARE(ConfigurationBlock::encode(config).bytes().mid(c.at, expected.size()).toHex(),
                     expected.toHex());
        }
    }

    void validatesDpiValues_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("not a number") << std::nan("") << 50;
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << 50;
        QTest::newRow("negative") << -400.0 << 50;
        QTest::newRow("49") << 49.0 << 50;
        QTest::newRow("50") << 50.0 << 50;
        QTest::newRow("12000") << 12000.0 << 12000;
        QTest::newRow("50000") << 50000.0 << 50000;
        QTest::newRow("50001") << 50001.0 << 50000;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 50000;
    }

    void validatesDpiValues() {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(ConfigurationBlock::validateDpiValue(value), expected);
    }

    void writeThenReadThroughTheMouseGivesTheRecordBack() {
        VirtualMouse mouse(VirtualMouse::Connection::Receiver);
        exchange(mouse, CommandFrame::setLightMode(3));
        MouseConfig written = distinctConfig();
        written.light_mode = 0;
        written.dpi_flag = 1;
        exchange(mouse, ConfigurationBlock::encode(written));

        MouseConfig expected = written;
        expected.light_mode = 3; // as the mouse reports it
        expected.dpi_flag = written.dpi_count;
        QCOMPARE(ConfigurationBlock::decode(exchange(mouse, ConfigurationBlock::readRequest())),
                 std::optional(expected));
    }

    // A small first level and a zero second level would otherwise write the blank mark and read back
    // as the defaults.
    void lowDpiValuesDoNotReadBackAsABlankBlock() {
        VirtualMouse mouse(VirtualMouse::Connection::Cable);
        MouseConfig written = distinctConfig();
        written.dpi1_value = 100;
        written.dpi2_value = 0;
        exchange(mouse, ConfigurationBlock::encode(written));
        const std::optional<MouseConfig> read =
            ConfigurationBlock::decode(exchange(mouse, ConfigurationBlock::readRequest()));
        QVERIFY(read);
        QCOMPARE(read->dpi1_value, 100);
        QCOMPARE(read->dpi2_value, 50);
        QCOMPARE(read->dpi6_value, 12800);
    }

    void factoryMouseReadsAsItsFactoryBlock() {
        VirtualMouse mouse(VirtualMouse::Connection::Cable);
        const std::optional<MouseConfig> read =
            ConfigurationBlock::decode(exchange(mouse, ConfigurationBlock::readRequest()));
        QVERIFY(read);
        QCOMPARE(read->dpi_index, 1);
        QCOMPARE(read->report_rate, 3);
        QCOMPARE(read->dpi6_value, 12000);
    }

    void jsonKeepsTheStoredNames() {
        const MouseConfig config = distinctConfig();
        const QJsonObject json = config.toJson();
        QCOMPARE(json.size(), 19);
        QCOMPARE(json.value(QStringLiteral("dpi3_value")).toInt(), 1600);
        QCOMPARE(json.value(QStringLiteral("move_light_flag")).toInt(), 1);
        QCOMPARE(MouseConfig::fromJson(json), config);
        QVERIFY(MouseConfig::hasRecordShape(json));
    }

    void jsonMembersMissingOrMistypedKeepTheFallback_data() {
        QTest::addColumn<QJsonValue>("value"); // for dpi2_value; undefined removes it
        QTest::addColumn<int>("expected");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 1200;
        QTest::newRow("text") << QJsonValue(QStringLiteral("800")) << 1200;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 1200;
        QTest::newRow("boolean") << QJsonValue(true) << 1200;
        QTest::newRow("huge") << QJsonValue(1e12) << 1200;
        QTest::newRow("negative") << QJsonValue(-5) << 1200;
        QTest::newRow("fraction rounded") << QJsonValue(799.6) << 800;
        QTest::newRow("whole number") << QJsonValue(3000) << 3000;
    }

    void jsonMembersMissingOrMistypedKeepTheFallback() {
        QFETCH(QJsonValue, value);
        QFETCH(int, expected);
        MouseConfig fallback;
        fallback.dpi2_value = 1200;
        QJsonObject json = distinctConfig().toJson();
        if (value.isUndefined())
            json.remove(QStringLiteral("dpi2_value"));
        else
            json.insert(QStringLiteral("dpi2_value"), value);
        const MouseConfig read = MouseConfig::fromJson(json, fallback);
        QCOMPARE(read.dpi2_value, expected);
        QCOMPARE(read.dpi3_value, 1600);
        QCOMPARE(MouseConfig::hasRecordShape(json),
                 value.isDouble() && value.toDouble() >= 0 && value.toDouble() < 65536);
    }

    void jsonOfAnotherShapeGivesTheFallback() {
        QCOMPARE(MouseConfig::fromJson(QJsonObject()), MouseConfig::blankBlockDefaults());
        QVERIFY(!MouseConfig::hasRecordShape(QJsonObject()));
        QJsonObject json = distinctConfig().toJson();
        json.insert(QStringLiteral("wakeup_flag"), 16); // past its four bits
        QCOMPARE(MouseConfig::fromJson(json).wakeup_flag, 1);
        QVERIFY(!MouseConfig::hasRecordShape(json));
    }

    // The onboard profile has always been written without the three members the block gained last.
    void lateMembersMayBeAbsent() {
        QJsonObject json = distinctConfig().toJson();
        for (const char* member : {"light_mode", "wakeup_flag", "move_light_flag"})
            json.remove(QLatin1StringView(member));
        QVERIFY(MouseConfig::hasRecordShape(json));
        const MouseConfig read = MouseConfig::fromJson(json);
        QCOMPARE(read.wakeup_flag, MouseConfig::blankBlockDefaults().wakeup_flag);
        QCOMPARE(read.move_light_flag, MouseConfig::blankBlockDefaults().move_light_flag);
        QCOMPARE(read.dpi3_value, 1600);
        json.remove(QStringLiteral("highspeed_mode"));
        QVERIFY(!MouseConfig::hasRecordShape(json));
    }
};

QTEST_GUILESS_MAIN(ConfigurationBlockTest)
#include "configurationblocktest.moc"
