#include "keys/keytables.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

class KeyTablesTest : public QObject {
    Q_OBJECT

private slots:
    void keyUsage_data();
    void keyUsage();
    void keyLabel_data();
    void keyLabel();
    void modifierNames_data();
    void modifierNames();
    void keyCodeTableHoldsDistinctDocumentedUsages();
    void tablesAgreeOnKeyNames();
};

void KeyTablesTest::keyUsage_data() {
    QTest::addColumn<QString>("webCode");
    QTest::addColumn<int>("usage"); // -1: none

    QTest::newRow("first letter") << u"KeyA"_s << 4;
    QTest::newRow("last letter") << u"KeyZ"_s << 29;
    QTest::newRow("digit 1") << u"Digit1"_s << 30;
    QTest::newRow("digit 0 after 9") << u"Digit0"_s << 39;
    QTest::newRow("F12") << u"F12"_s << 69;
    QTest::newRow("F13 jumps to 104") << u"F13"_s << 104;
    QTest::newRow("F24") << u"F24"_s << 115;
    QTest::newRow("keypad 1") << u"Numpad1"_s << 89;
    QTest::newRow("keypad 0") << u"Numpad0"_s << 98;
    QTest::newRow("right shift") << u"ShiftRight"_s << 229;
    QTest::newRow("keypad comma is the main comma") << u"NumpadComma"_s << 54;
    QTest::newRow("volume up uses 169, not 128") << u"AudioVolumeUp"_s << 169;
    QTest::newRow("mute") << u"AudioVolumeMute"_s << 168;
    QTest::newRow("legacy OS key name") << u"OSRight"_s << 231;
    QTest::newRow("yen") << u"IntlYen"_s << 137;
    QTest::newRow("keypad equal") << u"NumpadEqual"_s << 103;
    QTest::newRow("media key") << u"MediaPlayPause"_s << -1;
    QTest::newRow("international backslash") << u"IntlBackslash"_s << -1;
    QTest::newRow("empty code") << QString() << -1;
    QTest::newRow("codes are case sensitive") << u"keya"_s << -1;
}

void KeyTablesTest::keyUsage() {
    QFETCH(QString, webCode);
    QFETCH(int, usage);
    const std::optional<quint8> found = getKeyUsage(webCode);
    QCOMPARE(found.has_value() ? int(*found) : -1, usage);
}

void KeyTablesTest::keyLabel_data() {
    QTest::addColumn<QString>("webCode");
    QTest::addColumn<QString>("label");

    QTest::newRow("letter") << u"KeyQ"_s << u"Q"_s;
    QTest::newRow("digit with its shifted sign") << u"Digit6"_s << u"6 ^"_s;
    QTest::newRow("zero") << u"Digit0"_s << u"0 )"_s;
    QTest::newRow("backslash") << u"Backslash"_s << u"\\ |"_s;
    QTest::newRow("quote") << u"Quote"_s << u"' \""_s;
    QTest::newRow("grave alone") << u"Backquote"_s << u"`"_s;
    QTest::newRow("arrow") << u"ArrowRight"_s << u"→"_s;
    QTest::newRow("keypad divide") << u"NumpadDivide"_s << u"÷"_s;
    QTest::newRow("keypad digit") << u"Numpad7"_s << u"Num 7"_s;
    QTest::newRow("keypad comma shows the comma key") << u"NumpadComma"_s << u", <"_s;
    QTest::newRow("ro") << u"IntlRo"_s << u"/"_s;
    QTest::newRow("legacy OS key name") << u"OSLeft"_s << u"WIN"_s;
    QTest::newRow("right control") << u"ControlRight"_s << u"CTRL"_s;
    QTest::newRow("mute") << u"AudioVolumeMute"_s << u"Mute"_s;
    QTest::newRow("last labelled F key") << u"F13"_s << u"F13"_s;
    QTest::newRow("F14 has a usage but no label") << u"F14"_s << QString();
    QTest::newRow("F24") << u"F24"_s << QString();
    QTest::newRow("yen has a usage but no label") << u"IntlYen"_s << QString();
    QTest::newRow("unmapped code") << u"MediaPlayPause"_s << QString();
    QTest::newRow("empty code") << QString() << QString();
}

void KeyTablesTest::keyLabel() {
    QFETCH(QString, webCode);
    QFETCH(QString, label);
    QCOMPARE(getKeyLabel(webCode), label);
}

void KeyTablesTest::modifierNames_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("names");

    const QStringList all{u"CTRL"_s, u"WIN"_s, u"ALT"_s, u"SHIFT"_s};
    QTest::newRow("none") << 0x00 << QStringList();
    QTest::newRow("both controls name one") << 0x11 << QStringList{u"CTRL"_s};
    QTest::newRow("left four in fixed order") << 0x0F << all;
    QTest::newRow("right four in fixed order") << 0xF0 << all;
    QTest::newRow("every bit") << 0xFF << all;
    QTest::newRow("right shift") << 0x20 << QStringList{u"SHIFT"_s};
    QTest::newRow("right windows") << 0x80 << QStringList{u"WIN"_s};
    QTest::newRow("left alt and right shift") << 0x24 << QStringList{u"ALT"_s, u"SHIFT"_s};
    QTest::newRow("left shift and right windows") << 0x82 << QStringList{u"WIN"_s, u"SHIFT"_s};
}

void KeyTablesTest::modifierNames() {
    QFETCH(int, modifiers);
    QFETCH(QStringList, names);
    QCOMPARE(getModifierNames(quint8(modifiers)), names);
}

// A copying slip in the table shows as a repeated usage, a usage the keyboard page leaves out, or a count
// that differs from the documented list of 123 keys.
void KeyTablesTest::keyCodeTableHoldsDistinctDocumentedUsages() {
    const QHash<QString, quint8>& table = keyCodeTable();
    QCOMPARE(table.size(), 123);
    QSet<int> usages;
    for (const quint8 usage : table)
        usages.insert(usage);
    QCOMPARE(usages.size(), table.size());
    for (const int absent : {0, 50, 100, 102, 116, 127, 128, 129, 136})
        QVERIFY2(!usages.contains(absent), qPrintable(QString::number(absent)));
}

void KeyTablesTest::tablesAgreeOnKeyNames() {
    QSet<QString> reached;
    for (auto it = webCodeMap().constBegin(); it != webCodeMap().constEnd(); ++it) {
        QVERIFY2(keyCodeTable().contains(*it), qPrintable(it.key() + u" -> "_s + *it));
        reached.insert(*it);
    }
    // Every key the mouse can be sent is reachable from a physical key.
    for (auto it = keyCodeTable().constBegin(); it != keyCodeTable().constEnd(); ++it)
        QVERIFY2(reached.contains(it.key()), qPrintable(it.key()));

    QSet<QString> unlabelled;
    for (auto it = keyCodeTable().constBegin(); it != keyCodeTable().constEnd(); ++it) {
        if (!keyLabelTable().contains(it.key()))
            unlabelled.insert(it.key());
    }
    QSet<QString> expected{u"KC_JYEN"_s};
    for (int f = 14; f <= 24; ++f)
        expected.insert(u"KC_F%1"_s.arg(f));
    QCOMPARE(unlabelled, expected);
    for (auto it = keyLabelTable().constBegin(); it != keyLabelTable().constEnd(); ++it)
        QVERIFY2(keyCodeTable().contains(it.key()), qPrintable(it.key()));
}

QTEST_GUILESS_MAIN(KeyTablesTest)
#include "keytablestest.moc"
