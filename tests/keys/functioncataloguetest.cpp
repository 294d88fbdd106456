/*
 * Checks loading, parsing and searching of the function catalogue and of the flat system key list.
 * The shipped resources are compared with the documented table, fixed sizes and sample lookups.
 * Small JSON texts with one fault each go to parse, and the start of the error must name the place
 * of the fault; the file tests check that load puts the path in front. Slots load or parse what
 * they need themselves, so they share no state and do not depend on their order.
 */
#include "keys/functioncatalogue.h"

#include "documentedcatalogue.h"
#include "keys/systemkeylist.h"

#include <QTemporaryFile>
#include <QTest>

using namespace Qt::StringLiterals;
using Section = FunctionCatalogue::Section;

// Qt Test calls this overload to print both values when a QCOMPARE of two functions fails. It
// frees the returned string with delete[], so a qstrdup copy is needed; the buffer behind
// qPrintable is gone once the statement ends.
char* toString(const ButtonFunction& f) {
    return qstrdup(qPrintable(f.bytesText()));
}

namespace {

// QVERIFY2 returns without a value and so cannot be used in a helper that returns a catalogue. A
// failed load therefore ends the whole test program through qFatal, with the loader's message.
FunctionCatalogue builtInCatalogue() {
    QString error;
    const auto catalogue = FunctionCatalogue::load(FunctionCatalogue::ResourcePath, &error);
    if (!catalogue)
        qFatal("%s", qPrintable(error));
    return *catalogue;
}

// A catalogue whose systemKey section holds one group with the given entry; the other sections are valid.
QByteArray catalogueWithEntry(const char* entry) {
    // The entry text replaces %1 unchanged, so it may also be something that is no object, such as
    // null. Faults in it are reported at systemKey.list[0].keycodes[0], since it is the first
    // entry of the first group.
    return u"{\"systemKey\": {\"lang\": \"20000\", \"list\": [{\"name\": \"mouse\", \"keycodes\": [%1]}]},"
           " \"Keyboard\": {\"lang\": \"20000\", \"list\": [{\"name\": \"keyboard\", \"keycodes\": []}]},"
           " \"Other\": {\"lang\": \"20000\", \"list\": []}}"_s.arg(QString::fromUtf8(entry))
               .toUtf8();
}

// Proves that the surrounding JSON is accepted, so the rows with a changed entry fail because of
// that entry alone.
const char* const ValidEntry =
    R"({"name": "leftButton", "desc": "", "type": 32, "code1": 1, "code2": 0, "code3": 0})";

} // namespace

class FunctionCatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void builtInCatalogueIsTheDocumentedOne();
    void sectionsHaveTheirDocumentedSizes();
    void find_data();
    void find();
    void keyboardKeyByUsage();
    void noEntryCarriesCode3OrAMacro();
    void everySystemKeyIsInTheCatalogue();
    void olderCatalogueStillLoads();
    void malformedCatalogue_data();
    void malformedCatalogue();
    void unreadableFileNamesThePath();
    void malformedFileNamesThePath();
    void systemKeyListInFileOrder();
    void systemKeyListTranslation();
    void malformedSystemKeyList_data();
    void malformedSystemKeyList();
};

// Walks the sections, groups and entries while one index runs through the flat documented table.
// Contents, grouping and order must therefore all agree: an entry moved to another place fails
// even if nothing is missing.
void FunctionCatalogueTest::builtInCatalogueIsTheDocumentedOne() {
    const FunctionCatalogue catalogue = builtInCatalogue();
    const QList<DocumentedEntry> documented = documentedCatalogue();
    qsizetype row = 0;
    for (const Section section : {Section::SystemKey, Section::Keyboard, Section::Other}) {
        for (const CatalogueGroup& group : catalogue.groups(section)) {
            for (const CatalogueEntry& entry : group.entries) {
                // Guards the at() call below, which must not be given an index past the end. This
                // is where a catalogue longer than the table fails.
                QVERIFY2(row < documented.size(), qPrintable(entry.name));
                const DocumentedEntry& expected = documented.at(row++);
                QVERIFY2(expected.section == section, qPrintable(entry.name));
                QCOMPARE(group.name, expected.group);
                QCOMPARE(entry.name, expected.name);
                QCOMPARE(entry.function, expected.function);
            }
        }
    }
    // Catches the opposite case, a catalogue that ends early and leaves documented rows unvisited.
    QCOMPARE(row, documented.size());
}

// The entry counts 31, 102 and 43 add up to 176, which is also the number of rows the documented
// table must have for the comparison above to pass. A change to the shipped file has to be carried
// into both.
void FunctionCatalogueTest::sectionsHaveTheirDocumentedSizes() {
    const FunctionCatalogue catalogue = builtInCatalogue();
    const auto entryCount = [&](Section section) {
        qsizetype count = 0;
        for (const CatalogueGroup& group : catalogue.groups(section))
            count += group.entries.size();
        return count;
    };
    QCOMPARE(catalogue.groups(Section::SystemKey).size(), 4);
    QCOMPARE(entryCount(Section::SystemKey), 31);
    QCOMPARE(catalogue.groups(Section::Keyboard).size(), 1);
    QCOMPARE(entryCount(Section::Keyboard), 102);
    QCOMPARE(catalogue.groups(Section::Other).size(), 7);
    QCOMPARE(entryCount(Section::Other), 43);
    // The Other section's descriptions are the text keys shown beside the names.
    const CatalogueEntry& zoomOut = catalogue.groups(Section::Other).first().entries.first();
    QCOMPARE(zoomOut.name, u"Ctrl + -"_s);
    QCOMPARE(zoomOut.desc, u"zoomOut"_s);
}

void FunctionCatalogueTest::find_data() {
    QTest::addColumn<ButtonFunction>("function");
    QTest::addColumn<int>("section"); // -1: not found
    QTest::addColumn<QString>("name");

    // The enumerators are cast to int so that they can share a column with -1, which stands for no
    // match.
    const int systemKey = int(Section::SystemKey);
    const int other = int(Section::Other);
    const int keyboard = int(Section::Keyboard);
    // The same four bytes occur in two sections. systemKey must win over Other, or the name would
    // be the one Other gives to this key combination.
    QTest::newRow("cut stands in systemKey and Other")
        << ButtonFunction{16, 1, 27, 0} << systemKey << u"cut"_s;
    QTest::newRow("copy stands in systemKey and Other")
        << ButtonFunction{16, 1, 6, 0} << systemKey << u"copy"_s;
    QTest::newRow("paste stands in systemKey and Other")
        << ButtonFunction{16, 1, 25, 0} << systemKey << u"paste"_s;
    // Has no systemKey entry, so the search has to go on to Other instead of stopping at the first
    // section.
    QTest::newRow("only in Other") << ButtonFunction{16, 1, 4, 0} << other << u"Ctrl + A"_s;
    QTest::newRow("disabled button") << ButtonFunction{32, 0, 0, 0} << other << u"forbidden"_s;
    QTest::newRow("last entry of Other") << ButtonFunction{33, 97, 0, 0} << other << u"fireKey"_s;
    QTest::newRow("plain key") << ButtonFunction{16, 0, 4, 0} << keyboard << u"A"_s;
    QTest::newRow("last keyboard entry") << ButtonFunction{16, 0, 82, 0} << keyboard << u"Up"_s;
    // Differs from the copy row only in code3, which is enough to prevent a match.
    QTest::newRow("code3 takes part") << ButtonFunction{16, 1, 6, 1} << -1 << QString();
    QTest::newRow("macro") << ButtonFunction{112, 0, 0, 0} << -1 << QString();
    QTest::newRow("unknown mouse function") << ButtonFunction{33, 170, 0, 0} << -1 << QString();
}

void FunctionCatalogueTest::find() {
    QFETCH(ButtonFunction, function);
    QFETCH(int, section);
    QFETCH(QString, name);
    const auto match = builtInCatalogue().find(function);
    // Both outcomes are reduced to one number, so a wrong section, a missing match and an
    // unexpected match all fail here. The name is read only when there is a match; in the -1 rows
    // it is just a filler.
    QCOMPARE(match ? int(match->section) : -1, section);
    if (match) {
        QCOMPARE(match->entry.name, name);
        QCOMPARE(match->entry.function, function);
    }
}

// Looks keys up by usage number alone, without type or modifiers, as is needed to name the key
// part of a combination that has no catalogue entry of its own.
void FunctionCatalogueTest::keyboardKeyByUsage() {
    const FunctionCatalogue catalogue = builtInCatalogue();
    QCOMPARE(catalogue.findKeyboardKey(4)->name, u"A"_s);
    // The stored name is the full-width comma, not the ASCII one, so the literal must keep this
    // exact character.
    QCOMPARE(catalogue.findKeyboardKey(54)->name, u"，"_s);
    QCOMPARE(catalogue.findKeyboardKey(229)->name, u"Right Shift"_s);
    // Zero stands for no key, as in a function made of modifiers only, and must not find an entry.
    QVERIFY(!catalogue.findKeyboardKey(0));
    QVERIFY(!catalogue.findKeyboardKey(104)); // F13: a usage the catalogue does not offer
}

// Macros are given to buttons from the macro list, never from the catalogue; code3 is only a macro's type.
void FunctionCatalogueTest::noEntryCarriesCode3OrAMacro() {
    const FunctionCatalogue catalogue = builtInCatalogue();
    for (const Section section : {Section::SystemKey, Section::Keyboard, Section::Other}) {
        for (const CatalogueGroup& group : catalogue.groups(section)) {
            for (const CatalogueEntry& entry : group.entries) {
                QVERIFY2(entry.function.code3 == 0, qPrintable(entry.name));
                QVERIFY2(!entry.function.hasType(ButtonFunctionType::Macro), qPrintable(entry.name));
            }
        }
    }
    // The system key list is loaded from its own resource, so the same two rules are checked for
    // it separately. The error argument is left out, which load allows.
    const auto systemKeys = SystemKeyList::load(SystemKeyList::ResourcePath);
    QVERIFY(systemKeys);
    for (const SystemKeyEntry& entry : systemKeys->entries()) {
        QVERIFY2(entry.function.code3 == 0, qPrintable(entry.name));
        QVERIFY2(!entry.function.hasType(ButtonFunctionType::Macro), qPrintable(entry.name));
    }
}

void FunctionCatalogueTest::everySystemKeyIsInTheCatalogue() {
    const FunctionCatalogue catalogue = builtInCatalogue();
    const auto systemKeys = SystemKeyList::load(SystemKeyList::ResourcePath);
    QVERIFY(systemKeys);
    // An empty list would let the loop below pass without having checked anything.
    QVERIFY(!systemKeys->entries().isEmpty());
    // find compares all four bytes, so each list entry needs an exact counterpart in the
    // catalogue; the names may differ, as "Left click" and "leftButton" do.
    for (const SystemKeyEntry& entry : systemKeys->entries())
        QVERIFY2(catalogue.find(entry.function), qPrintable(entry.name));
}

// The older file goes through the same loader, so a rule added to the parser must still accept it.
// Only some sizes and one absent function are checked, not its full contents.
void FunctionCatalogueTest::olderCatalogueStillLoads() {
    QString error;
    const auto older = FunctionCatalogue::load(u":/data/keyinfos.json"_s, &error);
    QVERIFY2(older, qPrintable(error));
    QCOMPARE(older->groups(Section::SystemKey).size(), 4);
    QCOMPARE(older->groups(Section::Keyboard).first().entries.size(), 102);
    QVERIFY(!older->find({240, 1, 1, 0}));
}

// The message column holds the expected start of the error: first the path to the faulty member,
// then what is wrong. Only the first fault is expected there: an empty object lacks all three
// sections, yet the message begins with systemKey.
void FunctionCatalogueTest::malformedCatalogue_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    const QString entry = u"systemKey.list[0].keycodes[0]"_s;
    QTest::newRow("empty file") << QByteArray() << u"not valid JSON"_s;
    // The last three characters are the closing bracket and two closing braces, so the text breaks
    // off inside the list of Other.
    QTest::newRow("cut short") << catalogueWithEntry(ValidEntry).chopped(3) << u"not valid JSON"_s;
    QTest::newRow("array at the top") << QByteArray("[]") << u"expected a JSON object at the top"_s;
    QTest::newRow("no sections") << QByteArray("{}") << u"systemKey: missing"_s;
    QTest::newRow("section not an object")
        << QByteArray(R"({"systemKey": []})") << u"systemKey: expected an object, found an array"_s;
    QTest::newRow("section without list")
        << QByteArray(R"({"systemKey": {"lang": "20000"}})") << u"systemKey.list: missing"_s;
    // This section has no lang, yet the error is about its list, so a missing lang is not reported
    // ahead of it. A wrong number is quoted by value, whereas an array or object is named by its
    // kind.
    QTest::newRow("group not an object") << QByteArray(R"({"systemKey": {"list": [3]}})")
                                         << u"systemKey.list[0]: expected an object, found 3"_s;
    QTest::newRow("group without entries") << QByteArray(R"({"systemKey": {"list": [{"name": "mouse"}]}})")
                                           << u"systemKey.list[0].keycodes: missing"_s;
    QTest::newRow("group name not a text")
        << QByteArray(R"({"systemKey": {"list": [{"name": 1, "keycodes": []}]}})")
        << u"systemKey.list[0].name: expected a text, found 1"_s;
    QTest::newRow("entry not an object")
        << catalogueWithEntry("null") << entry + u": expected an object, found null"_s;
    QTest::newRow("entry without name")
        << catalogueWithEntry(R"({"desc": "", "type": 32, "code1": 1, "code2": 0, "code3": 0})")
        << entry + u".name: missing"_s;
    QTest::newRow("description not a text")
        << catalogueWithEntry(
               R"({"name": "x", "desc": false, "type": 32, "code1": 1, "code2": 0, "code3": 0})")
        << entry + u".desc: expected a text, found false"_s;
    // Must be refused and not narrowed: 300 stored in a byte would become 44, a different
    // function.
    QTest::newRow("code above a byte")
        << catalogueWithEntry(
               R"({"name": "x", "desc": "", "type": 32, "code1": 300, "code2": 0, "code3": 0})")
        << entry + u".code1: expected a whole number from 0 to 255, found 300"_s;
    // Stored in a byte, -1 would turn into 255, which is within the permitted range.
    QTest::newRow("negative code")
        << catalogueWithEntry(R"({"name": "x", "desc": "", "type": 32, "code1": 1, "code2": -1, "code3": 0})")
        << entry + u".code2: expected a whole number from 0 to 255, found -1"_s;
    // Cutting off the fraction would give type 1, so the value has to be tested for being whole
    // before it is converted.
    QTest::newRow("fractional type")
        << catalogueWithEntry(R"({"name": "x", "desc": "", "type": 1.5, "code1": 1, "code2": 0, "code3": 0})")
        << entry + u".type: expected a whole number from 0 to 255, found 1.5"_s;
    // Text holding digits is not converted. The message calls it a text, which tells it apart from
    // the number 0.
    QTest::newRow("code as text")
        << catalogueWithEntry(
               R"({"name": "x", "desc": "", "type": 32, "code1": 1, "code2": 0, "code3": "0"})")
        << entry + u".code3: expected a whole number from 0 to 255, found the text \"0\""_s;
    // A missing code is an error and does not default to 0, even though 0 is the usual value of
    // code3.
    QTest::newRow("missing code") << catalogueWithEntry(
                                         R"({"name": "x", "desc": "", "type": 32, "code1": 1, "code2": 0})")
                                  << entry + u".code3: missing"_s;
    // The empty systemKey list is accepted, and parsing goes on to Keyboard, which is reported
    // although Other is present.
    QTest::newRow("later section missing")
        << QByteArray(R"({"systemKey": {"list": []}, "Other": {"list": []}})") << u"Keyboard: missing"_s;
}

void FunctionCatalogueTest::malformedCatalogue() {
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    QString error;
    QVERIFY(!FunctionCatalogue::parse(json, &error));
    // Only the start is compared, which leaves the parser free to add detail after it.
    QVERIFY2(error.startsWith(message), qPrintable(error));
    QVERIFY(!FunctionCatalogue::parse(json)); // the message is optional
}

// Both loaders must report a file that cannot be opened in the same form, with the path first, so
// that the message tells which file was meant.
void FunctionCatalogueTest::unreadableFileNamesThePath() {
    const QString path = u"/nonexistent/newKeyInfos.json"_s;
    QString error;
    QVERIFY(!FunctionCatalogue::load(path, &error));
    QVERIFY2(error.startsWith(path + u": cannot open the file"_s), qPrintable(error));
    QVERIFY(!SystemKeyList::load(path, &error));
    QVERIFY2(error.startsWith(path + u": cannot open the file"_s), qPrintable(error));
}

void FunctionCatalogueTest::malformedFileNamesThePath() {
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(
        catalogueWithEntry(R"({"name": "x", "desc": "", "type": 256, "code1": 1, "code2": 0, "code3": 0})"));
    // Closing flushes the buffered write, so load, which opens the file again by name, sees the
    // whole text. The file itself stays until the QTemporaryFile is destroyed.
    file.close();
    QString error;
    QVERIFY(!FunctionCatalogue::load(file.fileName(), &error));
    // The whole message is compared: the path, a colon, then the place and reason. 256 is the
    // first value that no longer fits a byte.
    QCOMPARE(error,
             file.fileName() +
                 u": systemKey.list[0].keycodes[0].type: expected a whole number from 0 to 255, found 256"_s);
    // The same surrounding JSON with a valid entry parses, so the refusal above comes from the
    // type alone.
    QVERIFY(FunctionCatalogue::parse(catalogueWithEntry(ValidEntry)));
}

void FunctionCatalogueTest::systemKeyListInFileOrder() {
    QString error;
    const auto list = SystemKeyList::load(SystemKeyList::ResourcePath, &error);
    QVERIFY2(list, qPrintable(error));
    const QList<SystemKeyEntry>& entries = list->entries();
    QCOMPARE(entries.size(), 27);
    QCOMPARE(entries.first().name, u"Left click"_s);
    QCOMPARE(entries.first().lang, u"102"_s);
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping
    // and would split the macro's arguments at the commas.
    QCOMPARE(entries.first().function, (ButtonFunction{32, 1, 0, 0}));
    // The last mouse entry, then the first of the media group: the groups are flattened in order.
    QCOMPARE(entries.at(8).name, u"Disable"_s);
    QCOMPARE(entries.at(8).function, (ButtonFunction{32, 0, 0, 0}));
    QCOMPARE(entries.at(9).name, u"Volume +"_s);
    QCOMPARE(entries.at(9).function, (ButtonFunction{48, 233, 0, 0}));
    QCOMPARE(entries.last().name, u"Mail"_s);
    QCOMPARE(entries.last().function, (ButtonFunction{48, 138, 1, 0}));
}

// Covers the three forms of lang: present, absent and empty. Only the first is looked up; if the
// empty key were passed on as well, the third name would become "<>" instead of staying "Empty
// key".
void FunctionCatalogueTest::systemKeyListTranslation() {
    const auto list = SystemKeyList::parse(R"({"system": {"list": [
        {"keycodes": [{"name": "Left click", "lang": "102", "type": 32, "code1": 1, "code2": 0, "code3": 0},
                      {"name": "No key", "type": 32, "code1": 0, "code2": 0, "code3": 0},
                      {"name": "Empty key", "lang": "", "type": 33, "code1": 85, "code2": 0, "code3": 0}]}]}})");
    QVERIFY(list);
    const QList<SystemKeyEntry> translated =
        list->translated([](const QString& key) { return u"<"_s + key + u">"_s; });
    QCOMPARE(translated.size(), 3);
    QCOMPARE(translated.at(0).name, u"<102>"_s);
    // Translation replaces the name but keeps the text key, so the entry can still be looked up
    // again.
    QCOMPARE(translated.at(0).lang, u"102"_s);
    QCOMPARE(translated.at(1).name, u"No key"_s);
    QCOMPARE(translated.at(2).name, u"Empty key"_s);
    // translated works on a copy. The loaded list keeps its original names, so one list can serve
    // several languages.
    QCOMPARE(list->entries().at(0).name, u"Left click"_s);
}

void FunctionCatalogueTest::malformedSystemKeyList_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    QTest::newRow("not JSON") << QByteArray("system") << u"not valid JSON"_s;
    // A list at the top level is not accepted in place of the system object around it.
    QTest::newRow("no system member") << QByteArray(R"({"list": []})") << u"system: missing"_s;
    QTest::newRow("list not an array")
        << QByteArray(R"({"system": {"list": {}}})") << u"system.list: expected an array, found an object"_s;
    // The text "102" is a valid key, but the number 102 is not turned into it.
    QTest::newRow("lang not a text") << QByteArray(R"({"system": {"list": [{"keycodes": [
               {"name": "x", "lang": 102, "type": 32, "code1": 1, "code2": 0, "code3": 0}]}]}})")
                                     << u"system.list[0].keycodes[0].lang: expected a text, found 102"_s;
    // The first group is empty but still counts, so the fault is placed at list[1], while the
    // entry index starts again at 0 within each group.
    QTest::newRow("code out of range")
        << QByteArray(R"({"system": {"list": [{"keycodes": []}, {"keycodes": [
               {"name": "x", "lang": "1", "type": 48, "code1": 1, "code2": 1000, "code3": 0}]}]}})")
        << u"system.list[1].keycodes[0].code2: expected a whole number from 0 to 255, found 1000"_s;
}

void FunctionCatalogueTest::malformedSystemKeyList() {
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    QString error;
    QVERIFY(!SystemKeyList::parse(json, &error));
    QVERIFY2(error.startsWith(message), qPrintable(error));
}

// The guiless main creates no GUI application, so the tests need no display. The moc output is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(FunctionCatalogueTest)
#include "functioncataloguetest.moc"
