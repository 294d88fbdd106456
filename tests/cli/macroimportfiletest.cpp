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
        {"name": "ABCDEFGHIJKLMNOPQRST", "type": 0, "actions": [
            {"type": 1, "webCode": "ShiftRight", "action": "keyup"},
            {"type": 3, "webCode": "0", "action": "mousedown"}, {"type": 3, "webCode": 4.0, "action": "mouseup"}]}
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
    // The editor's longest name, and every key and button the mouse plays.
    QCOMPARE(macros.at(1).name.size(), 20);
    QCOMPARE(macros.at(1).actions.at(2).webCode, u"4"_s);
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
        << u"macro 1 (\"y\") of the file: action 0: type must be"_s;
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
    QTest::newRow("unknown key code")
        << QByteArray(
               R"([{"name": "Keys", "type": 0, "actions": [{"type": 1, "webCode": "KeyZZZ", "action": "keydown"}]}])")
        << u"macro 0 (\"Keys\") of the file: action 0: \"KeyZZZ\" is not a known key code"_s;
    QTest::newRow("key never captured")
        << QByteArray(
               R"([{"name": "Keys", "type": 0, "actions": [{"type": 1, "webCode": "", "action": "keydown"}]}])")
        << u"action 0: \"\" is not a known key code"_s;
    QTest::newRow("mouse button 5")
        << QByteArray(
               R"([{"name": "M", "type": 0, "actions": [{"type": 3, "webCode": 5, "action": "mouseup"}]}])")
        << u"action 0: mouse button \"5\" is not one of 0, 1, 2, 3, 4"_s;
    QTest::newRow("mouse button 1.5")
        << QByteArray(
               R"([{"name": "M", "type": 0, "actions": [{"type": 3, "webCode": "1.5", "action": "mouseup"}]}])")
        << u"mouse button \"1.5\" is not one of"_s;
    QTest::newRow("mouse button by name")
        << QByteArray(
               R"([{"name": "M", "type": 0, "actions": [{"type": 3, "webCode": "left", "action": "mouseup"}]}])")
        << u"mouse button \"left\" is not one of"_s;
    QTest::newRow("empty name") << QByteArray(R"([{"name": "", "type": 0, "actions": []}])")
                                << u"macro 0 (\"\") of the file: the name must be 1 to 20 characters long"_s;
    QTest::newRow("name of 21 characters")
        << QByteArray(R"([{"name": "ABCDEFGHIJKLMNOPQRSTU", "type": 0, "actions": []}])")
        << u"the name must be 1 to 20 characters long"_s;
    QTest::newRow("escape in the name") << QByteArray(R"([{"name": "a\u001bb", "type": 0, "actions": []}])")
                                        << u"the name cannot hold control characters"_s;
    QTest::newRow("C1 control in the name")
        << QByteArray(R"([{"name": "a\u0085b", "type": 0, "actions": []}])")
        << u"the name cannot hold control characters"_s;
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
