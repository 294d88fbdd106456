#include "protocol/buttonblock.h"

#include "sim/virtualmouse.h"

#include <QJsonObject>
#include <QTest>

namespace {

QByteArray exchange(VirtualMouse& mouse, const CommandFrame& frame) {
    const QList<QByteArray> replies = mouse.handleOutputReport(frame.reportId(), frame.reportData());
    return replies.isEmpty() ? QByteArray() : replies.first();
}

MouseKey key(int index, ButtonFunction function) {
    MouseKey record;
    record.index = index;
    record.keyValue = index;
    record.setFunction(function);
    return record;
}

QList<MouseKey> factoryKeys() {
    QList<MouseKey> keys;
    for (int i = 0; i < ButtonBlock::ProgrammableButtons; ++i)
        keys.append(key(i, ButtonBlock::factoryEntries().at(i)));
    return keys;
}

QList<ButtonFunction> functions(const QList<MouseKey>& keys) {
    QList<ButtonFunction> result;
    for (const MouseKey& k : keys)
        result.append(k.function());
    return result;
}

const QByteArray FactoryBlock = QByteArray::fromHex("20010000 20020000 20040000 20080000 20100000"
                                                    "21550000 21380100 2138ff00");

} // namespace

class ButtonBlockTest : public QObject {
    Q_OBJECT

private slots:
    void decodesFiveEntriesInButtonOrder() {
        const QByteArray reply = QByteArray::fromHex("08 a50b2c000000 20020000 10020400 70010003 f0010100"
                                                     "ff000000 21550000")
                                     .leftJustified(63, '\0');
        const std::optional<QList<MouseKey>> keys = ButtonBlock::decode(reply);
        QVERIFY(keys);
        QCOMPARE(keys->size(), 5);
        QCOMPARE(functions(*keys),
                 (QList<ButtonFunction>{
                     {0x20, 2, 0, 0}, {0x10, 2, 4, 0}, {0x70, 1, 0, 3}, {0xF0, 1, 1, 0}, {0xFF, 0, 0, 0}}));
        for (int n = 0; n < 5; ++n) {
            QCOMPARE(keys->at(n).index, n);
            QCOMPARE(keys->at(n).keyValue, n);
            QVERIFY(keys->at(n).keyName.isEmpty());
            QVERIFY(keys->at(n).lang.isEmpty());
        }
        // Passed on as read; the caller tells blank entries apart.
        QVERIFY(keys->at(4).function().isBlank());
        QVERIFY(!keys->at(3).function().isBlank());
    }

    void foreignOrTruncatedReplyGivesNothing_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("configuration reply") << QByteArray(63, '\0').replace(0, 1, "\x0e");
        QTest::newRow("battery report") << QByteArray::fromHex("30000000000000 5000").leftJustified(63, '\0');
        QTest::newRow("cut inside the fifth entry")
            << QByteArray::fromHex("08 a50b2c000000").leftJustified(26, '\0');
    }

    void foreignOrTruncatedReplyGivesNothing() {
        QFETCH(QByteArray, reply);
        QCOMPARE(ButtonBlock::decode(reply), std::nullopt);
    }

    void writesTheFiveButtonsThenTheFixedEntries() {
        const QByteArray frame = ButtonBlock::encode(factoryKeys()).bytes();
        QCOMPARE(frame.left(8), QByteArray::fromHex("f009 a5222c000000"));
        QCOMPARE(frame.mid(8, 32).toHex(' '), FactoryBlock.toHex(' '));
        QCOMPARE(frame.mid(40), QByteArray(24, '\0'));
    }

    void resetWritesFactoryButtonsAndZeroFixedEntries() {
        const QByteArray reset = ButtonBlock::resetFrame().bytes();
        QCOMPARE(reset.left(28), ButtonBlock::encode(factoryKeys()).bytes().left(28));
        QCOMPARE(reset.mid(28), QByteArray(36, '\0'));
    }

    void writesInListOrderWhateverTheIndex() {
        QList<MouseKey> keys = factoryKeys();
        std::swap(keys[0], keys[4]);
        const QByteArray frame = ButtonBlock::encode(keys).bytes();
        QCOMPARE(frame.mid(8, 4), QByteArray::fromHex("20100000"));
        QCOMPARE(frame.mid(24, 4), QByteArray::fromHex("20010000"));
    }

    // A list too short keeps the factory entry where it holds no record; one too long writes five.
    void writesAtMostFiveRecords_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("entries");
        QTest::newRow("none") << 0 << FactoryBlock;
        QTest::newRow("two") << 2
                             << QByteArray::fromHex("10000400 10000400 20040000 20080000 20100000"
                                                    "21550000 21380100 2138ff00");
        QTest::newRow("seven") << 7
                               << QByteArray::fromHex("10000400 10000400 10000400 10000400 10000400"
                                                      "21550000 21380100 2138ff00");
    }

    void writesAtMostFiveRecords() {
        QFETCH(int, count);
        QFETCH(QByteArray, entries);
        QList<MouseKey> keys;
        for (int i = 0; i < count; ++i)
            keys.append(key(i, {0x10, 0, 4, 0}));
        QCOMPARE(ButtonBlock::encode(keys).bytes().mid(8, 32).toHex(' '), entries.toHex(' '));
    }

    void writeThenReadThroughTheMouseGivesTheFunctionsBack() {
        VirtualMouse mouse(VirtualMouse::Connection::Cable);
        const QList<MouseKey> written{key(0, {0x20, 2, 0, 0}), key(1, {0x20, 1, 0, 0}),
                                      key(2, {0x70, 4, 0, 2}), key(3, {0x30, 0xE9, 0x00, 0}),
                                      key(4, {0x21, 0x38, 0xFF, 0})};
        exchange(mouse, ButtonBlock::encode(written));
        QCOMPARE(mouse.buttonBlock().mid(20), FactoryBlock.mid(20));

        const std::optional<QList<MouseKey>> read =
            ButtonBlock::decode(exchange(mouse, ButtonBlock::readRequest()));
        QVERIFY(read);
        QCOMPARE(functions(*read), functions(written));

        exchange(mouse, ButtonBlock::resetFrame());
        QCOMPARE(functions(*ButtonBlock::decode(exchange(mouse, ButtonBlock::readRequest()))),
                 functions(factoryKeys()));
    }

    void jsonKeepsTheStoredNames() {
        MouseKey record = key(3, {0x70, 1, 0, 3});
        record.keyName = QStringLiteral("My macro");
        record.lang = QStringLiteral("107");
        const QJsonObject json = record.toJson();
        QCOMPARE(json.keys(),
                 (QStringList{QStringLiteral("code1"), QStringLiteral("code2"), QStringLiteral("code3"),
                              QStringLiteral("index"), QStringLiteral("keyName"), QStringLiteral("keyValue"),
                              QStringLiteral("lang"), QStringLiteral("type")}));
        QCOMPARE(MouseKey::fromJson(json), record);
        QVERIFY(MouseKey::hasRecordShape(json));
    }

    // A damaged record never reaches the mouse as a wrapped byte.
    void jsonMembersMissingOrMistypedReadAsZero() {
        const QJsonObject json{{QStringLiteral("index"), 2},
                               {QStringLiteral("keyName"), 5},
                               {QStringLiteral("type"), 32},
                               {QStringLiteral("code1"), 260},
                               {QStringLiteral("code2"), QStringLiteral("4")}};
        const MouseKey read = MouseKey::fromJson(json);
        QCOMPARE(read.index, 2);
        QCOMPARE(read.keyName, QString());
        QCOMPARE(read.function(), (ButtonFunction{0x20, 0, 0, 0}));
        QVERIFY(!MouseKey::hasRecordShape(json));
    }
};

QTEST_GUILESS_MAIN(ButtonBlockTest)
#include "buttonblocktest.moc"
