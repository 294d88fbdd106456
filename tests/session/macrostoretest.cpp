/*
 * Checks how a MacroStore holds a product's macros in memory and keeps them as JSON text in a
 * SettingsStore. A Program joins the two and calls initMacro while it is constructed, so a text
 * meant to be read must be stored before the Program is made. Tests make a change through the
 * MacroStore, then look at the list in memory, at the stored text, or at a second Program on the
 * same settings. The store gives each macro its identity, so expected lists written out by hand
 * are compared through contents(). Deletion arithmetic and the macro types are checked as plain
 * functions without a store.
 */
#include "session/macrostore.h"

#include "session/rules/macrotypes.h"
#include "session/settingsstore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Product = QStringLiteral("KRV512QX");
// The settings key is "macro_" followed by the product name. It is written out in full so that a
// change to how the store builds its keys fails here.
const QString Key = QStringLiteral("macro_KRV512QX");

// What the macros hold, without the identities the store gave them.
QList<MacroRecord> contents(QList<MacroRecord> macros) {
    // The list was passed by value, so clearing the ids leaves the caller's list as it was.
    for (MacroRecord& macro : macros)
        macro.id.clear();
    return macros;
}
// Built from Key, which must therefore stay above it: constants in one source file are initialised
// in the order they are written.
const QString FirstAside = Key + QStringLiteral(".unreadable-1");

// One program on the shared settings file: its settings store and a macro store for the product.
struct Program {
    explicit Program(const QString& file) : settings(file), macros(settings) { macros.initMacro(Product); }
    // Must stay declared before macros, which is constructed from it; members are initialised in
    // the order of declaration, not in that of the constructor's list.
    SettingsStore settings;
    MacroStore macros;
};

QStringList names(const QList<MacroRecord>& macros) {
    QStringList list;
    for (const MacroRecord& macro : macros)
        list << macro.name;
    return list;
}

// Reads the names straight from the stored text, without MacroStore, so that a fault in the
// store's own reading cannot hide one in its writing. A missing value or a text that is no JSON
// array gives an empty list; an entry without a name still counts, as an empty string.
QStringList names(const std::optional<QString>& stored) {
    QStringList list;
    for (const QJsonValue& entry : QJsonDocument::fromJson(stored.value_or(QString()).toUtf8()).array())
        list << entry.toObject().value(QStringLiteral("name")).toString();
    return list;
}

QStringList names(std::initializer_list<const char*> utf8) {
    QStringList list;
    for (const char* name : utf8)
        list << QString::fromUtf8(name);
    return list;
}

// The action id is the same on each call, so an action built again for the expected list equals
// the one that was stored.
MacroAction keyDown(const char* code) {
    return {QStringLiteral("4a8e1c52-0d5b-4f0e-9b7e-1f2a3b4c5d6e"), MacroAction::Key, QString::fromUtf8(code),
            QStringLiteral("keydown"), 0};
}

// Type 112 runs a macro and code1 is then the macro's index in the list, which is why deleting a
// macro has to touch the buttons. For other types code1 belongs to that type and is no index.
MouseKey button(int index, quint8 type, quint8 code1, const char* name = "") {
    MouseKey key;
    key.index = index;
    key.keyValue = index;
    key.keyName = QString::fromUtf8(name);
    key.type = type;
    key.code1 = code1;
    key.code3 = type == 112 ? 2 : 0;
    return key;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and runs a slot once for each row
// of its _data partner. The cases share nothing but the temporary folder.
class MacroStoreTest : public QObject {
    Q_OBJECT

private slots:
    void initReadsTheProductsList();
    void nothingIsWrittenBeforeInit();
    void changesAreStoredAtOnce();
    void outOfRangeIndexesChangeNothing();
    void checkNameIsExact();
    void createStopsAtThirtyTwo();
    void deleteMovesLaterMacrosDownAndStoresTheEmptiedList();
    void indexAfterDeletion_data();
    void indexAfterDeletion();
    void buttonsFollowTheirMacro();
    void mouseButtonNumbersReadAsText();
    void twoProgramsLoseNoChange();
    void unreadableStoredListIsKeptAside_data();
    void unreadableStoredListIsKeptAside();
    void typesInTheOrderTheScreensShowThem();

private:
    QTemporaryDir m_dir;
    QString freshFile() {
        // Static, so each call gives a new name (settings-1.json, then settings-2.json) and no
        // case finds macros left by another.
        static int n = 0;
        return m_dir.filePath(QStringLiteral("settings-%1.json").arg(++n));
    }
};

void MacroStoreTest::initReadsTheProductsList() {
    const QString file = freshFile();
    {
        // The inner block destroys this Program before the next one opens the same file, as a
        // restart would.
        Program program(file);
        QVERIFY(program.macros.macroList().isEmpty());
        program.macros.createMacro(QStringLiteral("one"));
        program.macros.changeMacroAction(0, {keyDown("KeyA")});
    }
    Program restarted(file);
    QCOMPARE(contents(restarted.macros.macroList()),
             (QList<MacroRecord>{{QStringLiteral("one"), 0, {keyDown("KeyA")}}}));
    // The spy starts after the constructor's own initMacro, so it counts only the switch of
    // product below.
    QSignalSpy changed(&restarted.macros, &MacroStore::macroListChanged);

    QVERIFY(restarted.macros.initMacro(QStringLiteral("USB DONGLE")).isEmpty());
    QVERIFY(restarted.macros.macroList().isEmpty());
    QCOMPARE(changed.count(), 1);
    // Starting on a product without macros must not create an entry for it; only a change writes.
    QCOMPARE(restarted.settings.get(QStringLiteral("macro_USB DONGLE")), std::nullopt);
    // Going back to the first product reads its stored list again, as the switch had emptied the
    // one in memory.
    QCOMPARE(restarted.macros.initMacro(Product).size(), 1);
}

void MacroStoreTest::nothingIsWrittenBeforeInit() {
    const QString file = freshFile();
    // The temporary Program lives for this statement only and leaves one stored macro behind.
    Program(file).macros.createMacro(QStringLiteral("stored"));

    SettingsStore settings(file);
    // Built by hand because a Program would call initMacro, and the time before that call is what
    // is tested.
    MacroStore store(settings);
    // Changes before initMacro succeed in memory, but with no product chosen they have no key to
    // go to.
    QVERIFY(store.createMacro(QStringLiteral("early")));
    QVERIFY(store.deleteMacro(store.refAt(0)));
    QCOMPARE(names(settings.get(Key)), names({"stored"}));
    // initMacro takes the product's stored list; nothing of the early changes is mixed into it.
    QCOMPARE(names(store.initMacro(Product)), names({"stored"}));
}

void MacroStoreTest::changesAreStoredAtOnce() {
    Program program(freshFile());
    for (const char* name : {"a", "b", "c"})
        QVERIFY(program.macros.createMacro(QString::fromUtf8(name)));
    // A new macro starts with type 0 and no actions.
    QCOMPARE(contents(program.macros.macroList()).at(1), (MacroRecord{QStringLiteral("b"), 0, {}}));

    MacroRecord replacement{QStringLiteral("new c"), 3, {keyDown("KeyB")}};
    // Noted before the change, since changeMacro replaces the whole record and the replacement
    // brings no id of its own.
    const QString third = program.macros.refAt(2).id;
    const QList<MacroRecord> returned = program.macros.changeMacro(2, replacement);
    // The macro keeps its identity.
    replacement.id = third;
    QCOMPARE(returned.at(2), replacement);
    QCOMPARE(returned, program.macros.macroList());
    const QString stored = program.settings.get(Key).value();
    // The stored JSON has to be compact, on a single line.
    QVERIFY2(!stored.contains(QLatin1Char('\n')), qPrintable(stored));
    QCOMPARE(MacroRecord::fromJson(QJsonDocument::fromJson(stored.toUtf8()).array().at(2).toObject()),
             replacement);

    // changeMacroType and changeMacro return the resulting list, while the name and action changes
    // only tell whether they succeeded.
    QCOMPARE(program.macros.changeMacroType(0, 4).at(0).type, 4);
    QVERIFY(program.macros.changeMacroName(1, QStringLiteral("renamed")));
    QVERIFY(program.macros.changeMacroAction(1, {keyDown("KeyC")}));
    const QList<MacroRecord> expected{
        {QStringLiteral("a"), 4, {}}, {QStringLiteral("renamed"), 0, {keyDown("KeyC")}}, replacement};
    QCOMPARE(contents(program.macros.macroList()), contents(expected));
    // Compared without contents(), so the second Program must read back the very same identities
    // and not give new ones.
    QCOMPARE(Program(program.settings.folder()).macros.macroList(), program.macros.macroList());
    QCOMPARE(program.macros.macroListJson(),
             QJsonDocument::fromJson(program.settings.get(Key)->toUtf8()).array());
}

void MacroStoreTest::outOfRangeIndexesChangeNothing() {
    Program program(freshFile());
    program.macros.createMacro(QStringLiteral("only"));
    const std::optional<QString> stored = program.settings.get(Key);
    // With one macro the only valid index is 0, so -1 and 1 are the nearest wrong ones on either
    // side.
    for (int index : {-1, 1}) {
        QVERIFY(!program.macros.changeMacroName(index, QStringLiteral("x")));
        QVERIFY(!program.macros.changeMacroAction(index, {keyDown("KeyX")}));
        // refAt has to accept a bad index too; the reference it gives then matches no macro, and
        // deleteMacro refuses it.
        QVERIFY(!program.macros.deleteMacro(program.macros.refAt(index)));
        QCOMPARE(program.macros.changeMacroType(index, 2), program.macros.macroList());
        QCOMPARE(program.macros.changeMacro(index, {}), program.macros.macroList());
    }
    // Comparing the whole stored text also catches a refused change that was written all the same.
    QCOMPARE(program.settings.get(Key), stored);
}

void MacroStoreTest::checkNameIsExact() {
    Program program(freshFile());
    program.macros.createMacro(QStringLiteral("macro"));
    QVERIFY(program.macros.checkName(QStringLiteral("macro")));
    // These differ by case, a trailing space, a missing last letter and everything, so trimming,
    // case folding or prefix matching would each fail.
    for (const char* other : {"Macro", "macro ", "macr", ""})
        QVERIFY2(!program.macros.checkName(QString::fromUtf8(other)), other);
}

void MacroStoreTest::createStopsAtThirtyTwo() {
    Program program(freshFile());
    // Fills the list to its limit with the names "0" to "31".
    for (int i = 0; i < MacroStore::MaxMacros; ++i)
        QVERIFY(program.macros.createMacro(QString::number(i)));
    QVERIFY(!program.macros.createMacro(QStringLiteral("33rd")));
    // This form of setMacroList hands the function the stored list and takes back the new one.
    // Appending makes 33 records, so the limit holds on this path as well and not only in
    // createMacro.
    QVERIFY(!program.macros.setMacroList([](QList<MacroRecord> stored) {
        stored.append(MacroRecord{});
        return stored;
    }));
    // A full list refuses additions only; index 31, the last of 32, can still be changed.
    QVERIFY(program.macros.changeMacroName(31, QStringLiteral("still editable")));
    QCOMPARE(program.macros.macroList().size(), MacroStore::MaxMacros);
    QCOMPARE(names(program.settings.get(Key)).size(), MacroStore::MaxMacros);
}

void MacroStoreTest::deleteMovesLaterMacrosDownAndStoresTheEmptiedList() {
    Program program(freshFile());
    program.macros.setMacroList(QList<MacroRecord>{{QStringLiteral("a"), 0, {}},
                                                   {QStringLiteral("b"), 2, {keyDown("KeyB")}},
                                                   {QStringLiteral("c"), 3, {}}});

    QVERIFY(program.macros.deleteMacro(program.macros.refAt(1)));
    QCOMPARE(names(program.macros.macroList()), names({"a", "c"}));
    // The type 3 belongs to "c", which moved from index 2 to 1, so the whole record moves and not
    // just its name.
    QCOMPARE(program.macros.macroList().at(1).type, 3);
    QVERIFY(program.macros.deleteMacro(program.macros.refAt(0)));
    // refAt is asked again because index 0 now means "c"; a reference kept from the call before
    // would still mean "a".
    QVERIFY(program.macros.deleteMacro(program.macros.refAt(0)));
    QVERIFY(program.macros.macroList().isEmpty());
    // The emptied list is stored as "[]" and the key stays; otherwise the deleted macros could be
    // read again at the next start.
    QCOMPARE(program.settings.get(Key), QStringLiteral("[]"));
    QVERIFY(Program(program.settings.folder()).macros.macroList().isEmpty());
}

void MacroStoreTest::indexAfterDeletion_data() {
    QTest::addColumn<int>("macro");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<std::optional<int>>("expected");

    // An index below the deleted one stays, the deleted one itself has no new index, and a higher
    // one drops by one: with 1 deleted, 0 stays 0 and 2 becomes 1.
    QTest::newRow("earlier macro stays") << 0 << 1 << std::optional(0);
    QTest::newRow("deleted macro has none") << 1 << 1 << std::optional<int>();
    QTest::newRow("later macro moves down") << 2 << 1 << std::optional(1);
    QTest::newRow("last of 32 after deleting the first") << 31 << 0 << std::optional(30);
}

void MacroStoreTest::indexAfterDeletion() {
    QFETCH(int, macro);
    QFETCH(int, deleted);
    QFETCH(std::optional<int>, expected);
    QCOMPARE(MacroStore::indexAfterDeletion(macro, deleted), expected);
}

void MacroStoreTest::buttonsFollowTheirMacro() {
    // The buttons' factory settings, to which a button falls back when its macro is deleted. They
    // end at index 4, so button 7 has none.
    const QList<MouseKey> factory{button(0, 32, 1, "leftButton"), button(1, 32, 2, "rightButton"),
                                  button(2, 32, 4, "middleButton"), button(3, 32, 8, "backward"),
                                  button(4, 32, 16, "forward")};
    // Macro 1 is about to be deleted, and buttons 2, 4 and 7 run it. Button 0 also has code1 1,
    // but with type 32 that is no macro index, so it must be left alone.
    const QList<MouseKey> keys{button(0, 32, 1, "Left"),  button(1, 112, 0, "first"),
                               button(2, 112, 1, "gone"), button(3, 112, 2, "third"),
                               button(4, 112, 1, "gone"), button(7, 112, 1, "gone")};

    // Button 1 keeps macro 0 and button 3 goes from macro 2 to 1. Buttons 2 and 4 return to their
    // factory entries, names included, and button 7, having no such entry, ends with type 0.
    // Button 0 keeps its own name "Left", which shows that untouched buttons are not reset.
    const QList<MouseKey> expected{button(0, 32, 1, "Left"),         button(1, 112, 0, "first"),
                                   button(2, 32, 4, "middleButton"), button(3, 112, 1, "third"),
                                   button(4, 32, 16, "forward"),     button(7, 0, 0)};
    QCOMPARE(MacroStore::keysAfterDeletion(keys, 1, factory), expected);
}

void MacroStoreTest::mouseButtonNumbersReadAsText() {
    const QString file = freshFile();
    // The first webCode is a JSON number and the second a string with the same digit; both forms
    // must read as the same text. The third action has none, and that must not make the list
    // unreadable.
    SettingsStore(file).set(Key, QStringLiteral(R"([{"name":"m","type":0,"actions":[)"
                                                R"({"id":"a","type":3,"webCode":2,"action":"mousedown"},)"
                                                R"({"id":"b","type":3,"webCode":"2","action":"mouseup"},)"
                                                R"({"id":"c","type":2,"action":"","delay":30}]}])"));
    Program program(file);
    // value(0) gives an empty record when the list was not read, so the size check below fails
    // instead of the test crashing.
    const QList<MacroAction> actions = program.macros.macroList().value(0).actions;
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions.at(0).webCode, actions.at(1).webCode);
    QCOMPARE(actions.at(2).delay, 30);
}

void MacroStoreTest::twoProgramsLoseNoChange() {
    const QString file = freshFile();
    Program configurator(file);
    Program commandLine(file);

    // Neither program has seen the other's change when it makes its own.
    QVERIFY(configurator.macros.createMacro(QStringLiteral("from the configurator")));
    QVERIFY(commandLine.macros.createMacro(QStringLiteral("from the command line")));
    // Index 1 is the other program's macro, so this works only if the configurator has taken in
    // the stored list before changing it.
    QCOMPARE(configurator.macros.changeMacroType(1, 2).value(1).type, 2);
    QVERIFY(commandLine.macros.deleteMacro(commandLine.macros.refAt(0)));

    QCOMPARE(names(SettingsStore(file).get(Key)), names({"from the command line"}));
    // The configurator hears of the deletion through the event loop, so the check is repeated for
    // a while instead of being made once. Type 2 shows that the deletion kept the change the
    // configurator had made just before.
    QTRY_COMPARE(contents(configurator.macros.macroList()),
                 (QList<MacroRecord>{{QStringLiteral("from the command line"), 2, {}}}));
    QCOMPARE(commandLine.macros.macroList(), configurator.macros.macroList());
}

void MacroStoreTest::unreadableStoredListIsKeptAside_data() {
    QTest::addColumn<QString>("text");

    // Each row is broken one level deeper than a plain syntax error: the outer value, an entry, a
    // macro's field, an action, an action's field. A single bad part makes the whole list
    // unreadable.
    QTest::newRow("not JSON") << "[{\"name\":";
    QTest::newRow("an object") << R"({"name":"m","type":0,"actions":[]})";
    QTest::newRow("a list of texts") << R"(["m"])";
    QTest::newRow("a macro without actions") << R"([{"name":"m","type":0}])";
    QTest::newRow("an action that is a number") << R"([{"name":"m","type":0,"actions":[5]}])";
    QTest::newRow("a delay without its value") << R"([{"name":"m","type":0,"actions":[{"id":"a","type":2,)"
                                                  R"("action":""}]}])";
}

void MacroStoreTest::unreadableStoredListIsKeptAside() {
    QFETCH(QString, text);
    const QString file = freshFile();
    SettingsStore(file).set(Key, text);
    // Must come before the Program is made, since the warning is given during its initMacro. Qt
    // Test also fails the case if the expected message never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^The stored macros of KRV512QX cannot be read")));

    Program program(file);
    QVERIFY(program.macros.macroList().isEmpty());
    // The text is kept unchanged under its own key, so the next change can overwrite the main key
    // without losing it.
    QCOMPARE(program.settings.get(FirstAside), text);

    QVERIFY(program.macros.createMacro(QStringLiteral("new")));
    QCOMPARE(names(program.settings.get(Key)), names({"new"}));
    QCOMPARE(program.settings.get(FirstAside), text);
    // The later change stored a readable list, so no second copy is put aside.
    QCOMPARE(program.settings.get(Key + QStringLiteral(".unreadable-2")), std::nullopt);
}

void MacroStoreTest::typesInTheOrderTheScreensShowThem() {
    // The argument decides whether type 4 is shown; the order of the others is the same in both
    // lists.
    QCOMPARE(MacroTypes::shownOrder(true), (QList<int>{2, 4, 3, 0}));
    QCOMPARE(MacroTypes::shownOrder(false), (QList<int>{2, 3, 0}));
    // A type added to values() without a place in the order or without its texts fails here.
    for (const int type : MacroTypes::values()) {
        QVERIFY(MacroTypes::shownOrder(true).contains(type));
        QVERIFY(!MacroTypes::textKey(type).isEmpty());
        QVERIFY(!MacroTypes::descriptionKey(type).isEmpty());
    }
    QCOMPARE(MacroTypes::descriptionKey(0), QStringLiteral("onceMacro"));
    // A number that is no macro type gives an empty key. 112 is such a number, being a button's
    // type and not a macro's.
    QCOMPARE(MacroTypes::textKey(1), QString());
    QCOMPARE(MacroTypes::descriptionKey(112), QString());
}

// Starts a QCoreApplication, so the tests need no display but still have the event loop that
// QTRY_COMPARE runs.
QTEST_GUILESS_MAIN(MacroStoreTest)
#include "macrostoretest.moc"
