/*
 * Checks that a parser turns typed text into a four-byte button function plus the name to store
 * with it, or into an error message. One parser, built from the loaded catalogue and system key
 * list before the tests run, is shared by both table-driven tests. Each data slot fills rows that
 * the slot of the same name without the suffix fetches one at a time. Both tests pass the same
 * two-entry macro list, which the macro rows depend on.
 */
#include "cli/functionparser.h"

#include "keys/systemkeylist.h"

#include <QTest>

using Qt::StringLiterals::operator""_s;

namespace {

// Names stored as the screens store them, in a language whose texts are easy to tell from the keys.
QString marked(const QString& key) {
    return u"<"_s + key + u">"_s;
}

// Only one key gets a text of its own, so the "left BUTTON" row can match only through this text,
// ignoring case.
QString english(const QString& key) {
    if (key == u"leftButton"_s)
        return u"Left button"_s;
    return key;
}

// The 3 in the second record is expected back as the last byte for "macro:1", and indexes count
// from zero.
QList<MacroRecord> twoMacros() {
    return {MacroRecord{u"Burst"_s, 2, {}}, MacroRecord{u"Hello"_s, 3, {}}};
}

} // namespace

class FunctionParserTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsEachForm_data();
    void readsEachForm();
    void refusesWhatNamesNoFunction_data();
    void refusesWhatNamesNoFunction();

private:
    // Empty until initTestCase fills it; Qt Test skips the test slots if that fails, so they
    // dereference it unchecked.
    std::optional<FunctionParser> m_parser;
};

void FunctionParserTest::initTestCase() {
    const auto catalogue = FunctionCatalogue::load(FunctionCatalogue::ResourcePath);
    const auto systemKeys = SystemKeyList::load(SystemKeyList::ResourcePath);
    // QVERIFY returns on failure, so the dereferences below never meet an empty result.
    QVERIFY(catalogue && systemKeys);
    m_parser.emplace(*catalogue, systemKeys->translated(marked), marked, english);
}

void FunctionParserTest::readsEachForm_data() {
    QTest::addColumn<QString>("text");
    // Rows give the length 4 explicitly, since a zero byte would otherwise end the literal early.
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QString>("keyName");

    // A System name is stored translated, Keyboard and Other names as the catalogue writes them.
    QTest::newRow("system name") << u"copy"_s << QByteArray("\x10\x01\x06\x00", 4) << u"<copy>"_s;
    QTest::newRow("other name") << u"Ctrl + C"_s << QByteArray("\x10\x01\x06\x00", 4) << u"Ctrl + C"_s;
    QTest::newRow("dpi step") << u"dpiSwitch"_s << QByteArray("\xf0\x01\x03\x00", 4) << u"dpiSwitch"_s;
    QTest::newRow("a key") << u"A"_s << QByteArray("\x10\x00\x04\x00", 4) << u"A"_s;
    QTest::newRow("a key in lower case") << u"f5"_s << QByteArray("\x10\x00\x3e\x00", 4) << u"F5"_s;
    QTest::newRow("the slash key") << u"/"_s << QByteArray("\x10\x00\x38\x00", 4) << u"/"_s;
    QTest::newRow("english text") << u"left BUTTON"_s << QByteArray("\x20\x01\x00\x00", 4)
                                  << u"<leftButton>"_s;
    QTest::newRow("macro of the list") << u"macro:1"_s << QByteArray("\x70\x01\x00\x03", 4) << u"Hello"_s;
    // Decimal parts map straight to bytes: 48 is 0x30 and 205 is 0xcd.
    QTest::newRow("raw bytes") << u"48/205/0/0"_s << QByteArray("\x30\xcd\x00\x00", 4) << u"<playPause>"_s;
    QTest::newRow("raw hex bytes") << u"0x10/0x01/0x06/0x00"_s << QByteArray("\x10\x01\x06\x00", 4)
                                   << u"<copy>"_s;
    QTest::newRow("raw macro") << u"112/0/0/2"_s << QByteArray("\x70\x00\x00\x02", 4) << u"Burst"_s;
}

void FunctionParserTest::readsEachForm() {
    QFETCH(QString, text);
    QFETCH(QByteArray, function);
    QFETCH(QString, keyName);

    const auto parsed = m_parser->parse(text, twoMacros());
    const auto* error = std::get_if<QString>(&parsed);
    // Returns with the parser's own message before std::get, which would throw on the error
    // alternative.
    QVERIFY2(!error, qPrintable(error ? *error : QString()));
    const ButtonAssignment& assignment = std::get<ButtonAssignment>(parsed);
    // The casts turn a possibly signed char such as 0xf0 back into 240.
    const ButtonFunction expected{quint8(function.at(0)), quint8(function.at(1)), quint8(function.at(2)),
                                  quint8(function.at(3))};
    QCOMPARE(assignment.function, expected);
    QCOMPARE(assignment.keyName, keyName);
}

void FunctionParserTest::refusesWhatNamesNoFunction_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("messageHas");

    QTest::newRow("unknown name") << u"teleport"_s << u"unknown function 'teleport'"_s;
    QTest::newRow("macro beyond the list") << u"macro:2"_s << u"there is no macro 2"_s;
    QTest::newRow("macro without number") << u"macro:x"_s << u"whole number"_s;
    QTest::newRow("macro beyond any list") << u"macro:99999999999"_s << u"there is no macro 99999999999"_s;
    // The number is reported as parsed, not as typed, and the semicolon keeps "2" from matching a
    // longer number.
    QTest::newRow("macro with a plus sign") << u"macro:+02"_s << u"there is no macro 2;"_s;
    // The raw form is held to the macro list too: index 5 exceeds the last index, 1.
    QTest::newRow("raw macro beyond the list") << u"112/5/0/0"_s << u"there is no macro 5"_s;
    QTest::newRow("raw unknown type") << u"7/0/0/0"_s << u"TYPE 7 is not a function type"_s;
    QTest::newRow("raw byte too large") << u"16/0/300/0"_s << u"CODE2 300 is out of range"_s;
    QTest::newRow("raw type too large") << u"256/0/0/0"_s << u"TYPE 256 is out of range"_s;
    QTest::newRow("raw negative byte") << u"16/0/0/-1"_s << u"CODE3 -1 is out of range"_s;
    QTest::newRow("raw hex byte too large")
        << u"16/0x100/0/0"_s
        << u"CODE1 0x100 is out of range: each of TYPE/CODE1/CODE2/CODE3 is a byte, 0 to 255"_s;
    QTest::newRow("raw byte not a number") << u"16/0/x/0"_s << u"CODE2 x is not a number"_s;
    // With three parts the text is refused as an unknown name, not as a bad byte.
    QTest::newRow("three bytes") << u"16/0/4"_s << u"unknown function"_s;
}

void FunctionParserTest::refusesWhatNamesNoFunction() {
    QFETCH(QString, text);
    QFETCH(QString, messageHas);

    const auto parsed = m_parser->parse(text, twoMacros());
    QVERIFY(std::holds_alternative<QString>(parsed));
    // Only a fragment has to match, so the remaining wording may change freely.
    QVERIFY2(std::get<QString>(parsed).contains(messageHas), qPrintable(std::get<QString>(parsed)));
}

QTEST_GUILESS_MAIN(FunctionParserTest)
#include "functionparsertest.moc"
