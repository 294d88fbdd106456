#include "cli/macroimportfile.h"

#include <QTest>

using Qt::StringLiterals::operator""_s;

class MacroImportFileTest : public QObject {
    Q_OBJECT

private slots:
    void readsMacroRecords();
    void refusesFilesThatAreNotMacroLists_data();
    void refusesFilesThatAreNotMacroLists();
};

void MacroImportFileTest::readsMacroRecords() {
    const QByteArray file = R"([
        {"name": "Hello", "type": 3, "actions": [
            {"id": "kept", "type": 1, "webCode": "KeyH", "action": "keydown"},
            {"type": 2, "delay": 65535, "action": "time"},
            {"type": 3, "webCode": 2, "action": "mouseup"}]},
        {"name": "Empty", "type": 0, "actions": []}
    ])";
    const auto parsed = MacroImportFile::parse(file);
    const auto* error = std::get_if<QString>(&parsed);
    QVERIFY2(!error, qPrintable(error ? *error : QString()));
    const QList<MacroRecord> macros = std::get<QList<MacroRecord>>(parsed);
    QCOMPARE(macros.size(), 2);
    QCOMPARE(macros.at(0).name, u"Hello"_s);
    QCOMPARE(macros.at(0).type, 3);
    QCOMPARE(macros.at(0).actions.size(), 3);
    QCOMPARE(macros.at(0).actions.at(0).id, u"kept"_s);
    QCOMPARE(macros.at(0).actions.at(1).delay, 65535);
    QCOMPARE(macros.at(0).actions.at(2).webCode, u"2"_s);
    // Actions without an id get one of their own, as the editor gives them.
    const QString madeId = macros.at(0).actions.at(1).id;
    QCOMPARE(madeId.size(), 36);
    QVERIFY(madeId != macros.at(0).actions.at(2).id);
    QVERIFY(macros.at(1).actions.isEmpty());
}

void MacroImportFileTest::refusesFilesThatAreNotMacroLists_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("messageHas");

    QTest::newRow("empty") << QByteArray() << u"not JSON"_s;
    QTest::newRow("not JSON") << QByteArray("[{\"name\": ") << u"not JSON"_s;
    QTest::newRow("an object") << QByteArray(R"({"name": "x", "type": 0, "actions": []})")
                               << u"not a JSON array"_s;
    QTest::newRow("no macros") << QByteArray("[]") << u"holds no macros"_s;
    QTest::newRow("entry not an object") << QByteArray("[1]") << u"macro 0 of the file: is not an object"_s;
    QTest::newRow("name missing") << QByteArray(R"([{"type": 0, "actions": []}])") << u"needs a name"_s;
    QTest::newRow("type 1") << QByteArray(R"([{"name": "x", "type": 1, "actions": []}])")
                            << u"type must be 0, 2, 3 or 4"_s;
    QTest::newRow("actions not a list")
        << QByteArray(R"([{"name": "x", "type": 0, "actions": {}}])") << u"needs an actions array"_s;
    QTest::newRow("unknown action type")
        << QByteArray(
               R"([{"name": "x", "type": 0, "actions": []}, {"name": "y", "type": 0, "actions": [{"type": 9}]}])")
        << u"macro 1 of the file: action 0: type must be"_s;
    QTest::newRow("key without code")
        << QByteArray(R"([{"name": "x", "type": 0, "actions": [{"type": 1, "action": "keydown"}]}])")
        << u"needs a webCode"_s;
    QTest::newRow("key with a mouse verb")
        << QByteArray(
               R"([{"name": "x", "type": 0, "actions": [{"type": 1, "webCode": "KeyA", "action": "mousedown"}]}])")
        << u"\"keydown\" or \"keyup\""_s;
    QTest::newRow("delay too long")
        << QByteArray(R"([{"name": "x", "type": 0, "actions": [{"type": 2, "delay": 65536}]}])")
        << u"0 to 65535"_s;
    QTest::newRow("delay fraction")
        << QByteArray(R"([{"name": "x", "type": 0, "actions": [{"type": 2, "delay": 1.5}]}])")
        << u"whole number"_s;
    QTest::newRow("larger than 1 MiB") << QByteArray(1024 * 1024 + 1, ' ') << u"larger than 1 MiB"_s;
}

void MacroImportFileTest::refusesFilesThatAreNotMacroLists() {
    QFETCH(QByteArray, file);
    QFETCH(QString, messageHas);

    const auto parsed = MacroImportFile::parse(file);
    QVERIFY(std::holds_alternative<QString>(parsed));
    QVERIFY2(std::get<QString>(parsed).contains(messageHas), qPrintable(std::get<QString>(parsed)));
}

QTEST_GUILESS_MAIN(MacroImportFileTest)
#include "macroimportfiletest.moc"
