/*
 * Checks the panel that gives the selected button a function, from its catalogue tabs or from the
 * macro list. Selecting a button on the map opens the panel, a choice there acts on that button,
 * and the result is read back from the labels, the session, the stored profile and the mouse. A
 * button refers to its macro by position in the store's list, so a deletion has to rewrite the
 * buttons whose macro is gone or has moved. Tab and group state lasts while the panel is open and
 * starts afresh when it opens again.
 */
#include "ui/detail/keys/keysettingsviewmodel.h"

#include "keymaprig.h"
#include "session/device/devicesession.h"
#include "session/macrostore.h"
#include "session/profilestore.h"
#include "ui/detail/keys/buttonlabelmodel.h"
#include "ui/detail/keys/cataloguetabmodel.h"
#include "ui/macro/macrolistmodel.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// An index that is not valid gives an empty QVariant, which reads as empty text or false.
QVariant cell(const QAbstractItemModel* model, int row, int role) {
    return model->index(row, 0).data(role);
}

// The row of the entry (or heading) that shows this name; -1 when none does.
int rowOf(const CatalogueTabModel* tab, const QString& name, bool heading = false) {
    // Names are compared as displayed, so they must be given in the current language. Entries of a
    // closed group are not rows and are not found. The heading flag is compared as well, because a
    // group and an entry could share a name.
    for (int row = 0; row < tab->rowCount(); ++row) {
        if (cell(tab, row, CatalogueTabModel::NameRole).toString() == name &&
            cell(tab, row, CatalogueTabModel::HeadingRole).toBool() == heading)
            return row;
    }
    return -1;
}

} // namespace

class KeySettingsViewModelTest : public QObject {
    Q_OBJECT

private slots:
    void catalogueTabsShowTheirSections();
    void choosingEntries_data();
    void choosingEntries();
    void groupsAndMarksLastAsLongAsThePanel();
    void macros();
    void deletingAMacroKeepsEveryButtonOnItsMacro();
    void noMoreThanThirtyTwoMacros();
};

void KeySettingsViewModelTest::catalogueTabsShowTheirSections() {
    KeyMapRig t;
    QVERIFY(t.screen.connect());
    const KeySettingsViewModel& panel = t.settings();
    // Every group heading and every entry, all groups open.
    QCOMPARE(panel.systemKeys()->rowCount(), 4 + 31);
    // Each sum is headings plus entries, because a heading takes a row of its own: 35, 103 and 50
    // rows in all.
    QCOMPARE(panel.keyboardKeys()->rowCount(), 1 + 102);
    QCOMPARE(panel.instructions()->rowCount(), 7 + 43);

    QCOMPARE(cell(panel.systemKeys(), 0, CatalogueTabModel::NameRole).toString(), u"Mouse"_s);
    QVERIFY(cell(panel.systemKeys(), 0, CatalogueTabModel::HeadingRole).toBool());
    // Row 0 is a heading, so an entry that is present has a row above 0, and the -1 of a missing
    // one fails as well.
    QVERIFY(rowOf(panel.systemKeys(), u"Scroll wheel up"_s) > 0);
    QVERIFY(rowOf(panel.keyboardKeys(), u"Num Enter"_s) > 0);
    // A group name the text catalogue lacks shows as it stands.
    QVERIFY(rowOf(panel.instructions(), u"Windows"_s, true) > 0);
    const int zoomOut = rowOf(panel.instructions(), u"Ctrl + -"_s);
    QCOMPARE(cell(panel.instructions(), zoomOut, CatalogueTabModel::DescriptionRole).toString(),
             u"Zoom out"_s);
    // An entry without a description has empty text even on the tab that shows descriptions.
    const int disable = rowOf(panel.instructions(), u"Disable"_s);
    QCOMPARE(cell(panel.instructions(), disable, CatalogueTabModel::DescriptionRole).toString(), QString());
    // Only the Instruction tab shows descriptions.
    const int a = rowOf(panel.keyboardKeys(), u"A"_s);
    QCOMPARE(cell(panel.keyboardKeys(), a, CatalogueTabModel::DescriptionRole).toString(), QString());

    // The drag payload names the function as a click would store it.
    const auto copy = ButtonAssignment::fromDragPayload(
        cell(panel.systemKeys(), rowOf(panel.systemKeys(), u"Copy"_s), CatalogueTabModel::PayloadRole)
            .toString()
            .toUtf8(),
        [](const QString& key) { return key; });
    // The function passed above returns a key unchanged, so the name checked here is the one the
    // payload carries.
    QVERIFY(copy);
    QCOMPARE(copy->keyName, u"Copy"_s);
    QCOMPARE(copy->function, (ButtonFunction{16, 1, 6, 0}));

    // A change of language renames rows without moving them, so the row numbers found in English
    // still hold. Key names such as "A" and "Ctrl + -" stay, while the description beside them is
    // translated.
    t.rig.language.changeLanguage(u"zh_CN"_s);
    QCOMPARE(cell(panel.systemKeys(), 0, CatalogueTabModel::NameRole).toString(), u"鼠标"_s);
    QCOMPARE(cell(panel.keyboardKeys(), a, CatalogueTabModel::NameRole).toString(), u"A"_s);
    QCOMPARE(cell(panel.instructions(), zoomOut, CatalogueTabModel::NameRole).toString(), u"Ctrl + -"_s);
    QCOMPARE(cell(panel.instructions(), zoomOut, CatalogueTabModel::DescriptionRole).toString(), u"缩小"_s);
}

// keyName is what the session stores and label is what the map shows. They differ for an
// instruction, which is stored as "dpiSwitch" and shown as "DPI switch". An empty keyName sends
// the test down its refusal branch.
void KeySettingsViewModelTest::choosingEntries_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("keyName"); // stored; empty: refused
    QTest::addColumn<QString>("label");

    QTest::newRow("system names are stored translated") << int(KeySettingsViewModel::SystemTab) << u"Copy"_s
                                                        << 3 << u"Have set：Copy"_s << u"Copy"_s << u"Copy"_s;
    QTest::newRow("keyboard names as they stand")
        << int(KeySettingsViewModel::KeyboardTab) << u"F5"_s << 4 << u"Have set：F5"_s << u"F5"_s << u"F5"_s;
    QTest::newRow("instructions stored as their keys")
        << int(KeySettingsViewModel::InstructionTab) << u"DPI switch"_s << 2 << u"Have set：DPI switch"_s
        << u"dpiSwitch"_s << u"DPI switch"_s;
    // The label column still has a value here, since the button must go on showing its old name.
    QTest::newRow("the left button refuses")
        << int(KeySettingsViewModel::SystemTab) << u"Right button"_s << 0
        << u"Left button modification not allowed"_s << QString() << u"Left button"_s;
}

void KeySettingsViewModelTest::choosingEntries() {
    QFETCH(int, tab);
    QFETCH(QString, entry);
    QFETCH(int, button);
    QFETCH(QString, toast);
    QFETCH(QString, keyName);
    QFETCH(QString, label);
    KeyMapRig t;
    QVERIFY(t.screen.connect());
    QVERIFY(t.rig.settle());
    KeySettingsViewModel& panel = t.settings();
    QVERIFY(!panel.isOpen());
    // Even the left button can be selected and opens the panel; the refusal comes only with the
    // choice.
    t.map().select(button);
    QVERIFY(panel.isOpen());
    QCOMPARE(panel.currentTab(), int(KeySettingsViewModel::SystemTab));
    panel.setCurrentTab(tab);
    // The tab number serves as the index into this list, so SystemTab, KeyboardTab and
    // InstructionTab have to be 0, 1 and 2 in that order.
    CatalogueTabModel* model = QList{panel.systemKeys(), panel.keyboardKeys(), panel.instructions()}.at(tab);
    const int row = rowOf(model, entry);
    QVERIFY(row > 0);
    const QList<MouseKey> before = t.session().shown().keys();

    panel.chooseEntry(model, row);
    // Both outcomes end in a toast, so one wait serves for the accepted and the refused rows.
    QTRY_VERIFY(t.toasts.count() > 0);
    QCOMPARE(t.told(), toast);
    QCOMPARE(t.label(button, ButtonLabelModel::NameRole).toString(), label);
    // The mark shows what the button was given, so a refused entry must not carry it.
    QCOMPARE(cell(model, row, CatalogueTabModel::ChosenRole).toBool(), !keyName.isEmpty());
    if (keyName.isEmpty()) {
        QCOMPARE(t.session().shown().keys(), before);
        QCOMPARE(t.screen.currentProfile().mouseKeys, before);
        return;
    }
    const MouseKey assigned = t.session().shown().keys().at(button);
    QCOMPARE(assigned.keyName, keyName);
    QCOMPARE(t.screen.currentProfile().mouseKeys, t.session().shown().keys());
    QCOMPARE(t.held(button), assigned.function());
    // The choice keeps the selection, and with it the open panel, so another entry can be tried at
    // once.
    QCOMPARE(t.map().selected(), button);
}

void KeySettingsViewModelTest::groupsAndMarksLastAsLongAsThePanel() {
    KeyMapRig t;
    QVERIFY(t.screen.connect());
    KeySettingsViewModel& panel = t.settings();
    CatalogueTabModel* system = panel.systemKeys();
    t.map().select(3);
    // Created after the first select(), so that opening is not counted.
    QSignalSpy opened(&panel, &KeySettingsViewModel::openChanged);

    // A heading opens and closes its group, whether chosen or toggled.
    const int edit = rowOf(system, u"Edit"_s, true);
    panel.chooseEntry(system, edit);
    // The 35 rows are 4 headings and 31 entries. Closing Edit hides its 3 entries and keeps its
    // heading, which leaves 32.
    QCOMPARE(system->rowCount(), 35 - 3);
    QVERIFY(!cell(system, edit, CatalogueTabModel::OpenRole).toBool());
    QCOMPARE(rowOf(system, u"Cut"_s), -1);
    system->toggle(edit);
    QCOMPARE(system->rowCount(), 35);
    system->toggle(rowOf(system, u"Mouse"_s, true));
    // Mouse hides 8 entries, leaving 27 rows. It stays closed from here on, so the later return to
    // 35 shows that reopening the panel opens the groups again.
    QCOMPARE(system->rowCount(), 35 - 8);

    // The chosen mark moves with the choice and stays while its group is shut and opened again.
    panel.chooseEntry(system, rowOf(system, u"Mute"_s));
    // The row is looked up anew for each choice, since opening or closing a group shifts the rows
    // below it.
    panel.chooseEntry(system, rowOf(system, u"Calculator"_s));
    QVERIFY(!cell(system, rowOf(system, u"Mute"_s), CatalogueTabModel::ChosenRole).toBool());
    // This number stays good through both toggles, because a group's entries lie below its
    // heading.
    const int systemGroup = rowOf(system, u"System"_s, true);
    system->toggle(systemGroup);
    system->toggle(systemGroup);
    QVERIFY(cell(system, rowOf(system, u"Calculator"_s), CatalogueTabModel::ChosenRole).toBool());
    panel.setCurrentTab(KeySettingsViewModel::MacroTab);

    // Choosing another button keeps the panel as it is.
    t.map().select(4);
    // Moving from button 3 to button 4 leaves the panel open on the same tab and sends no
    // openChanged.
    QCOMPARE(panel.currentTab(), int(KeySettingsViewModel::MacroTab));
    QCOMPARE(opened.count(), 0);

    // Restoring a button clears the selection and so closes the panel; it opens afresh.
    t.map().restoreDefault(4);
    QVERIFY(!panel.isOpen());
    t.map().select(2);
    // One signal for the close on restoring and one for the opening by select(2).
    QCOMPARE(opened.count(), 2);
    QCOMPARE(panel.currentTab(), int(KeySettingsViewModel::SystemTab));
    QCOMPARE(system->rowCount(), 35);
    // The mark on Calculator belonged to the earlier opening, so no row may carry one now.
    for (int row = 0; row < system->rowCount(); ++row)
        QVERIFY(!cell(system, row, CatalogueTabModel::ChosenRole).toBool());

    // Out of range: nothing.
    panel.chooseEntry(system, 999);
    // A tab number out of range is ignored, not clamped, and the panel stays on the System tab.
    panel.setCurrentTab(7);
    QCOMPARE(panel.currentTab(), int(KeySettingsViewModel::SystemTab));
}

void KeySettingsViewModelTest::macros() {
    KeyMapRig t;
    QVERIFY(t.screen.connect());
    QVERIFY(t.rig.settle());
    MacroStore& store = *t.session().macro();
    // The order of creation fixes the positions used below: Reload is 0 and Grenade is 1.
    QVERIFY(store.createMacro(u"Reload"_s));
    QVERIFY(store.createMacro(u"Grenade"_s));
    KeySettingsViewModel& panel = t.settings();
    QCOMPARE(panel.macros()->rowCount(), 2);
    QCOMPARE(cell(panel.macros(), 1, MacroListModel::NameRole).toString(), u"Grenade"_s);

    // A click gives the selected button the macro, waits for the mouse, and shows no toast.
    t.map().select(4);
    panel.chooseMacro(1);
    // A macro's function is type 112, then its position in the list, 0, and the macro's own type.
    // Grenade at position 1 therefore gives {112, 1, 0, type}. The cast is needed because braces
    // do not allow the type to be narrowed silently.
    const ButtonFunction grenade{112, 1, 0, quint8(store.macroList().at(1).type)};
    // No toast marks the end of this write, so the function held by the mouse is what the test
    // waits for.
    QTRY_COMPARE(t.held(4), grenade);
    QCOMPARE(t.session().shown().keys().at(4).keyName, u"Grenade"_s);
    QCOMPARE(t.screen.currentProfile().mouseKeys, t.session().shown().keys());
    QCOMPARE(t.toasts.count(), 0);

    // Its drag payload puts the same function on the button it is dropped on.
    t.map().drop(3, cell(panel.macros(), 0, MacroListModel::PayloadRole).toString());
    // Reload is at position 0, so the second number is 0.
    QTRY_COMPARE(t.held(3), (ButtonFunction{112, 0, 0, quint8(store.macroList().at(0).type)}));
    QCOMPARE(t.label(3, ButtonLabelModel::NameRole).toString(), u"Reload"_s);

    // The left button takes no macro either.
    QVERIFY(t.toasts.count() > 0);
    // Read and thrown away, so that the next told() gives the refusal and not the drop's toast.
    t.told();
    t.map().select(0);
    panel.chooseMacro(0);
    QCOMPARE(t.told(), u"Left button modification not allowed"_s);
    QCOMPARE(t.session().shown().keys().at(0).function(), (ButtonFunction{32, 1, 0, 0}));
}

void KeySettingsViewModelTest::deletingAMacroKeepsEveryButtonOnItsMacro() {
    KeyMapRig t;
    QVERIFY(t.screen.connect());
    QVERIFY(t.rig.settle());
    MacroStore& store = *t.session().macro();
    // Positions are 0, 1 and 2. Buttons 1 and 2 will share A, button 4 gets C, and no button uses
    // B.
    for (const QString& name : {u"A"_s, u"B"_s, u"C"_s})
        QVERIFY(store.createMacro(name));
    KeySettingsViewModel& panel = t.settings();
    t.map().select(1);
    panel.chooseMacro(0);
    t.map().select(2);
    panel.chooseMacro(0);
    t.map().select(4);
    panel.chooseMacro(2);
    // Wait until the last choice has reached the mouse, so the deletion starts from buttons that
    // are already written.
    QTRY_COMPARE(t.held(4).code1, quint8(2));

    panel.deleteMacro(0);
    QTRY_COMPARE(panel.macros()->rowCount(), 2);
    // Both buttons on the deleted macro do their factory functions again, named in the screen's language;
    // the button on the last macro follows it down the list.
    QTRY_COMPARE(t.held(4).code1, quint8(1));
    QCOMPARE(t.session().shown().keys().at(1).function(), (ButtonFunction{32, 2, 0, 0}));
    QCOMPARE(t.session().shown().keys().at(1).keyName, u"Right button"_s);
    QCOMPARE(t.session().shown().keys().at(2).function(), (ButtonFunction{32, 4, 0, 0}));
    QCOMPARE(t.label(4, ButtonLabelModel::NameRole).toString(), u"C"_s);
    // The restored functions have to reach the mouse as well, not just the session; otherwise the
    // button would still call a position that now belongs to another macro.
    QCOMPARE(t.held(1), (ButtonFunction{32, 2, 0, 0}));
    QCOMPARE(t.screen.currentProfile().mouseKeys, t.session().shown().keys());
    QCOMPARE(store.macroList().at(1).name, u"C"_s);
    // Neither choosing nor deleting a macro shows a toast.
    QCOMPARE(t.toasts.count(), 0);

    // A double click deletes one macro, and a delete with no macro there does nothing.
    panel.deleteMacro(0);
    // Called before the first deletion has finished. The list holds B and C, so a second deletion
    // that counted would leave none where one is expected.
    panel.deleteMacro(0);
    panel.deleteMacro(7);
    QTRY_COMPARE(panel.macros()->rowCount(), 1);
    // Settling gives a deletion that should not happen the time to show before the size is checked
    // again.
    QVERIFY(t.rig.settle());
    QCOMPARE(store.macroList().size(), 1);
    panel.deleteMacro(-1);
    QVERIFY(t.rig.settle());
    QCOMPARE(t.toasts.count(), 0);
}

void KeySettingsViewModelTest::noMoreThanThirtyTwoMacros() {
    KeyMapRig t;
    QVERIFY(t.screen.connect());
    KeySettingsViewModel& panel = t.settings();
    QVERIFY(panel.canCreateMacro());
    QSignalSpy changed(&panel, &KeySettingsViewModel::macroCountChanged);
    // Default records are enough here, since only their number matters to the limit; the names M1
    // to M32 just tell them apart.
    QList<MacroRecord> macros(MacroStore::MaxMacros);
    for (int i = 0; i < macros.size(); ++i)
        macros[i].name = u"M%1"_s.arg(i + 1);
    QVERIFY(t.session().macro()->setMacroList(macros));
    QVERIFY(!panel.canCreateMacro());
    // The whole list is set in one step, so the count changes once and not once for each macro.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(panel.macros()->rowCount(), MacroStore::MaxMacros);
    // 31 is the last position in a full list of 32. With 31 macros left, there is room for a new
    // one.
    panel.deleteMacro(31);
    QTRY_VERIFY(panel.canCreateMacro());
}

QTEST_MAIN(KeySettingsViewModelTest)
#include "keysettingsviewmodeltest.moc"
