#include "protocol/buttonblock.h"
#include "protocol/configurationblock.h"
#include "protocol/deviceinfo.h"
#include "protocol/macromemoryframes.h"
#include "protocol/notificationdecoder.h"

#include <QRandomGenerator>
#include <QTest>

// Whatever the mouse or a foreign device sends, every decoder answers without reading past the report.
// Runs under the address and undefined-behaviour sanitizers.
class GarbageReplyTest : public QObject {
    Q_OBJECT

private slots:
    void decodersSurviveRandomReports() {
        QRandomGenerator random(512);
        // The first bytes the decoders look for, so that random reports also reach their deeper checks.
        const char leads[] = {char(0xFA), 0x30, char(0xF0), 0x13, 0x0E, 0x08, 0x0C};
        for (int round = 0; round < 20000; ++round) {
            QByteArray report(random.bounded(0, 70), '\0');
            for (char& byte : report)
                byte = char(random.bounded(256));
            if (!report.isEmpty() && random.bounded(2) == 0)
                report[0] = leads[random.bounded(int(sizeof leads))];

            NotificationDecoder::decode(report);
            const auto config = ConfigurationBlock::decode(report);
            if (config)
                QVERIFY(config->dpi1_value >= 50 && config->dpi1_value <= 50000);
            const auto keys = ButtonBlock::decode(report);
            if (keys)
                QCOMPARE(keys->size(), 5);
            QCOMPARE(DeviceInfo::versionFromReply(report).size(), 5);
            QCOMPARE(MacroMemoryFrames::joinReadReplies(QList<QByteArray>(74, report))
                         .value_or(QByteArray(4096, '\0'))
                         .size(),
                     4096);
        }
    }
};

QTEST_GUILESS_MAIN(GarbageReplyTest)
#include "garbagereplytest.moc"
