/*
 * Drives the macro editor's view model without any dialog, against a simulated device and a real
 * macro store. Each test opens an editor on a MacroDraft, feeds it key and mouse events with
 * explicit time stamps, and then looks at the action list, the stored macros, the device's macro
 * memory or the toasts. Recording counts only between startRecording() and stopRecording(), and
 * saving runs asynchronously, so tests wait for saved(), a toast or saveFinished before reading
 * results. The rig must be connected first and must outlive the editors built on its session and
 * toasts.
 */
#include "ui/macro/macroeditorviewmodel.h"

#include "keymaprig.h"
#include "protocol/macromemoryimage.h"
#include "session/device/devicesession.h"
#include "session/macrostore.h"
#include "session/profilestore.h"
#include "session/settingsstore.h"
#include "sim/manualscheduler.h"

#include <QCoro/QCoroTask>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// XKB key codes, as Qt reports a key's native scan code on Linux: the evdev code plus 8.
constexpr quint32 XkbA = 30 + 8;
constexpr quint32 XkbShiftLeft = 42 + 8;
constexpr quint32 XkbEscape = 1 + 8;

// The recorded actions as "code:action" and delays, for comparing whole lists at a glance.
QStringList outline(const MacroActionListModel& actions) {
    // A delay becomes its bare number and anything else "code:action", so A pressed, held 50 ms
    // and released reads "KeyA:keydown", "50", "KeyA:keyup".
    QStringList items;
    for (const MacroAction& action : actions.actions())
        items << (action.type == MacroAction::Delay ? QString::number(action.delay)
                                                    : action.webCode + u':' + action.action);
    return items;
}

// Makes key presses only, with no releases or delays between them, so the number of actions equals
// the number of memory events; the capacity test counts on this. Zero presses gives a macro with
// an empty list.
MacroRecord pressing(const QString& name, int presses) {
    MacroRecord macro{name, 0, {}};
    for (int i = 0; i < presses; ++i)
        macro.actions << MacroAction{QString::number(i), MacroAction::Key, u"KeyA"_s, u"keydown"_s, 0};
    return macro;
}

// The dialog's view model on the rig's screen, with its toasts read newest first.
struct EditorRig : KeyMapRig {
    // Declare the editor after the rig, and after any scheduler named in the timing, so that it is
    // destroyed before them.
    std::unique_ptr<MacroEditorViewModel> open(MacroDraft draft, RecordingTiming timing = {}) {
        return std::make_unique<MacroEditorViewModel>(session(), &toasts, std::move(draft), timing);
    }
    MacroStore& macros() const { return *session().macro(); }
    // Compares only as many bytes as the built image has; what the device holds beyond them is not
    // looked at. A list for which build() yields no image makes std::get throw, so pass only lists
    // that fit.
    bool memoryHolds(const QList<MacroRecord>& list) const {
        const QByteArray image = std::get<QByteArray>(MacroMemoryImage::build(list));
        return screen.device->mouse().macroMemory().left(image.size()) == image;
    }
    // New toasts are read from the last row. Wait until there is one before calling this, since
    // without toasts the row would be -1.
    QVariantMap newestValues() const {
        return toasts.index(toasts.count() - 1).data(ToastModel::ValuesRole).toMap();
    }
};

// What the macro tab does to the macro a row showed, after another program deleted a macro.
enum class MacroAct { Save, Open, Delete };

} // namespace

class MacroEditorViewModelTest : public QObject {
    Q_OBJECT

private slots:
    void creatingByRecordingAndSavingTwice();
    void editingAMacroReachesItsButtons();
    void aListTheMemoryCannotHoldIsNotSaved();
    void standardDelayAndReset();
    void escapeHeldEndsTheRecording();
    void delaysFromTheClickOnRecord();
    void macroActionsKeepTheirMacroWhileAnotherProgramChangesTheList_data();
    void macroActionsKeepTheirMacroWhileAnotherProgramChangesTheList();
};

// Goes through the steps name, type and editor in order; a refused answer must leave the step
// where it was.
void MacroEditorViewModelTest::creatingByRecordingAndSavingTwice() {
    EditorRig t;
    QVERIFY(t.screen.connect());
    QVERIFY(t.rig.settle());
    auto editor = t.open(MacroDraft::creating());
    QVERIFY(editor->isNew());
    QCOMPARE(editor->step(), u"name"_s);
    QVERIFY(!editor->takeName(QString()));
    QCOMPARE(editor->step(), u"name"_s);
    QVERIFY(editor->takeName(u"Jump"_s));
    QCOMPARE(editor->step(), u"type"_s);
    const QVariantList types = editor->macroTypes();
    QCOMPARE(types.first().toMap().value(u"value"_s).toInt(), 2);
    QCOMPARE(types.last().toMap().value(u"description"_s).toString(), u"onceMacro"_s);
    // 7 is not accepted as a type, so the step stays; 2, the first type on offer, moves on to the
    // editor.
    editor->chooseType(7);
    QCOMPARE(editor->step(), u"type"_s);
    editor->chooseType(2);
    QCOMPARE(editor->step(), u"editor"_s);

    editor->startRecording();
    QVERIFY(editor->recording());
    editor->chooseType(3); // the type row is shut while recording
    QCOMPARE(editor->type(), 2);
    QVERIFY(editor->recordKey({true, XkbA, Qt::Key_A, false, MacroEditorViewModel::clockMs()}));
    // The same press flagged as a repeat is refused, so a key held down adds one press and not a
    // row for every repeat.
    QVERIFY(!editor->recordKey({true, XkbA, Qt::Key_A, true, MacroEditorViewModel::clockMs()}));
    QVERIFY(editor->recordKey({false, XkbA, Qt::Key_A, false, MacroEditorViewModel::clockMs()}));
    QVERIFY(editor->recordMouseButton(true, 2, false, MacroEditorViewModel::clockMs()));
    QVERIFY(!editor->recordMouseButton(true, 0, true, MacroEditorViewModel::clockMs()));
    editor->stopRecording();
    QVERIFY(!editor->recordKey({true, XkbShiftLeft, Qt::Key_Shift, false, MacroEditorViewModel::clockMs()}));
    // Three events were taken, with a delay between neighbours: A down, delay, A up, delay, button
    // 2 down. That makes five rows but only three events used, as delays do not count towards the
    // memory's events.
    QCOMPARE(editor->actions()->rowCount(), 5);
    QCOMPARE(editor->actions()->index(0).data(MacroActionListModel::LabelRole).toString(), u"A"_s);
    QCOMPARE(editor->actions()->index(4).data(MacroActionListModel::CodeRole).toString(), u"2"_s);
    QCOMPARE(editor->eventsUsed(), 3);
    QVERIFY(editor->exitAsks());

    // Saved twice: one new macro holding the later version, uploaded each time.
    editor->save();
    QTRY_VERIFY(editor->saved());
    QCOMPARE(t.told(), u"saveSuccess"_s);
    QCOMPARE(t.macros().macroList().size(), 1);
    QVERIFY(t.memoryHolds(t.macros().macroList()));
    // The higher row goes first, so that 3 still means the delay before the mouse press. A down,
    // delay and A up remain.
    editor->remove(4);
    editor->remove(3);
    editor->save();
    // saved() already became true with the first save and cannot show that the second is done, so
    // this waits for the toast.
    QTRY_VERIFY(t.toasts.count() > 0);
    QCOMPARE(t.told(), u"saveSuccess"_s);
    // The first save turned the draft into a stored macro; the second must update that one rather
    // than add another.
    QCOMPARE(t.macros().macroList().size(), 1);
    QCOMPARE(t.macros().macroList().first().actions.size(), 3);
    QCOMPARE(t.macros().macroList().first().type, 2);
    QVERIFY(t.memoryHolds(t.macros().macroList()));
    QVERIFY(!editor->exitAsks());
}

// A button that plays a macro carries the macro's type itself, so saving a changed type has to
// rewrite the button too, both on the device and in the stored profile.
void MacroEditorViewModelTest::editingAMacroReachesItsButtons() {
    EditorRig t;
    QVERIFY(t.screen.connect());
    QVERIFY(t.macros().setMacroList(QList<MacroRecord>{pressing(u"Reload"_s, 2)}));
    t.map().select(4);
    t.settings().chooseMacro(0);
    // The button must hold the macro before the editor opens, or the later change from 0 to 3 in
    // the last value would prove nothing.
    QTRY_COMPARE(t.held(4), (ButtonFunction{112, 0, 0, 0}));

    auto editor = t.open(MacroDraft::editing(t.macros().macroList().first()));
    QCOMPARE(editor->step(), u"editor"_s);
    editor->chooseType(3);
    editor->rename(QString());
    editor->save();
    QTRY_VERIFY(editor->saved());
    // An empty name is accepted here, unlike in takeName(), and is stored as a default name.
    QCOMPARE(t.macros().macroList().first().name, u"未命名"_s);
    QTRY_COMPARE(t.held(4), (ButtonFunction{112, 0, 0, 3}));
    QCOMPARE(t.screen.currentProfile().mouseKeys, t.session().shown().keys());
}

// The stored macro leaves room for one event and the new one needs two: (EventCapacity - 1) + 2 =
// EventCapacity + 1, one too many.
void MacroEditorViewModelTest::aListTheMemoryCannotHoldIsNotSaved() {
    EditorRig t;
    QVERIFY(t.screen.connect());
    QVERIFY(t.macros().setMacroList(
        QList<MacroRecord>{pressing(u"Long"_s, MacroMemoryImage::EventCapacity - 1)}));
    // Lets the upload of the first list finish, so that the copy taken next is the memory at rest.
    QVERIFY(t.rig.settle());
    const QByteArray memory = t.screen.device->mouse().macroMemory();
    auto editor = t.open(MacroDraft::creating());
    editor->takeName(u"One more"_s);
    editor->chooseType(0);
    editor->startRecording();
    editor->recordKey({true, XkbA, Qt::Key_A, false, 0});
    editor->recordKey({false, XkbA, Qt::Key_A, false, 10});
    editor->stopRecording();
    // The count covers the stored macros as well as the draft being edited; the delay between
    // press and release adds nothing.
    QCOMPARE(editor->eventsUsed(), MacroMemoryImage::EventCapacity + 1);
    QCOMPARE(editor->eventCapacity(), MacroMemoryImage::EventCapacity);

    editor->save();
    QTRY_VERIFY(t.toasts.count() > 0);
    QCOMPARE(t.newestValues().value(u"found"_s).toInt(), MacroMemoryImage::EventCapacity + 1);
    QCOMPARE(t.newestValues().value(u"limit"_s).toInt(), MacroMemoryImage::EventCapacity);
    QCOMPARE(t.toasts.index(t.toasts.count() - 1).data(ToastModel::DescriptionRole).toString(),
             u"macroMemoryFull"_s);
    QCOMPARE(t.told(), u"recordMacro"_s);
    QVERIFY(!editor->saved());
    // A refused save leaves the draft unsaved, so leaving the dialog must still ask.
    QVERIFY(editor->exitAsks());
    QCOMPARE(t.macros().macroList().size(), 1);
    // Gives a wrongly started upload time to arrive before the memory is compared.
    QVERIFY(t.rig.settle());
    QCOMPARE(t.screen.device->mouse().macroMemory(), memory);
}

void MacroEditorViewModelTest::standardDelayAndReset() {
    EditorRig t;
    QVERIFY(t.screen.connect());
    auto editor = t.open(MacroDraft::editing(pressing(u"Empty"_s, 0)));
    QVERIFY(editor->standardDelayOn());
    QCOMPARE(editor->standardDelayText(), u"50"_s);
    // An emptied standard delay records as 0, though the standard stays on.
    editor->setStandardDelayText(QString());
    editor->startRecording();
    editor->setStandardDelayText(u"80"_s); // shut while recording
    editor->setStandardDelayOn(false);
    QVERIFY(editor->standardDelayOn());
    editor->recordKey({true, XkbA, Qt::Key_A, false, 0});
    editor->recordKey({false, XkbA, Qt::Key_A, false, 500});
    editor->stopRecording();
    // 0 shows that both changes made while recording were ignored: 80 would mean the text got
    // through, 500 that the switch did and the stamps were used.
    QCOMPARE(editor->actions()->index(1).data(MacroActionListModel::DelayRole).toInt(), 0);
    // A delay left empty is the default one.
    editor->setDelay(1, QString());
    QCOMPARE(editor->actions()->index(1).data(MacroActionListModel::DelayRole).toInt(), 50);
    // The new key takes row 0 and pushes the others down; captureKey() then gives that row its
    // code.
    editor->insert(0, MacroEditorViewModel::Before, MacroEditorViewModel::Key);
    editor->captureKey(0, XkbShiftLeft);
    QCOMPARE(editor->actions()->index(0).data(MacroActionListModel::CodeRole).toString(), u"ShiftLeft"_s);
    editor->toggleEdge(0);
    QVERIFY(!editor->actions()->index(0).data(MacroActionListModel::PressRole).toBool());
    // The second number is the row where the item ends up once it has been moved.
    editor->move(0, 3);
    QCOMPARE(editor->actions()->index(3).data(MacroActionListModel::CodeRole).toString(), u"ShiftLeft"_s);

    editor->reset();
    QCOMPARE(editor->actions()->rowCount(), 0);
    QCOMPARE(t.told(), u"haveReset"_s);
}

// The hold time is 1000 ms on a manual scheduler, so it passes only through advance(); the events'
// own stamps do not move it.
void MacroEditorViewModelTest::escapeHeldEndsTheRecording() {
    EditorRig t;
    QVERIFY(t.screen.connect());
    ManualScheduler clock;
    auto editor = t.open(MacroDraft::editing(pressing(u"Empty"_s, 0)), {1000ms, &clock});
    editor->startRecording();
    // A short press of Escape is a key like any other.
    QVERIFY(editor->recordKey({true, XkbEscape, Qt::Key_Escape, false, 0}));
    clock.advance(300ms);
    QVERIFY(editor->recordKey({false, XkbEscape, Qt::Key_Escape, false, 300}));
    // The release after 300 ms called off the hold, so even five more seconds must not end the
    // recording.
    clock.advance(5s);
    QVERIFY(editor->recording());
    QVERIFY(editor->recordKey({true, XkbA, Qt::Key_A, false, 400}));
    QVERIFY(editor->recordKey({false, XkbA, Qt::Key_A, false, 450}));

    // Held for a second, Escape ends the recording, and its press is not kept; its repeats count for nothing.
    QVERIFY(editor->recordKey({true, XkbEscape, Qt::Key_Escape, false, 500}));
    clock.advance(600ms);
    QVERIFY(!editor->recordKey({true, XkbEscape, Qt::Key_Escape, true, 1100}));
    // 600 + 399 = 999 ms, one short of the limit. The repeat in between must not restart the
    // count, or the next millisecond would not end the recording.
    clock.advance(399ms);
    QVERIFY(editor->recording());
    clock.advance(1ms);
    QVERIFY(!editor->recording());
    // The delay put in ahead of the held press goes out with it, so the list ends at KeyA's
    // release and not with a stray 50. The delays are the standard 50, whatever the gaps between
    // stamps.
    QCOMPARE(outline(*editor->actions()),
             (QStringList{u"Escape:keydown"_s, u"50"_s, u"Escape:keyup"_s, u"50"_s, u"KeyA:keydown"_s,
                          u"50"_s, u"KeyA:keyup"_s}));
    QVERIFY(!editor->recordKey({false, XkbEscape, Qt::Key_Escape, false, 1600}));

    // Stopped by the button while Escape is held: nothing is taken out later.
    editor->startRecording();
    QVERIFY(editor->recordKey({true, XkbEscape, Qt::Key_Escape, false, 2000}));
    editor->stopRecording();
    clock.advance(2s);
    // The seven rows from before, plus a delay and the Escape press, which stays because the
    // button ended the recording before the hold was over.
    QCOMPARE(editor->actions()->rowCount(), 9);
    QCOMPARE(clock.waiting(), 0);
}

// With the standard delay off, delays come from the platform's stamps: 40 250 - 40 000 = 250, then
// 40 300 - 40 250 = 50. The first one stands between the press the macro opened with and the first
// recorded one.
void MacroEditorViewModelTest::delaysFromTheClickOnRecord() {
    EditorRig t;
    QVERIFY(t.screen.connect());
    auto editor = t.open(MacroDraft::editing(pressing(u"Once"_s, 1)));
    editor->setStandardDelayOn(false);
    // Record worked by a click stamped 40 000 on the platform's clock: the first delay runs from there.
    editor->startRecording();
    editor->timeStartBy(EventTime{MacroEditorViewModel::clockMs(), 40'000});
    QVERIFY(editor->recordKey({true, XkbA, Qt::Key_A, false, EventTime{0, 40'250}}));
    // Once something is recorded the start stays where it was.
    editor->timeStartBy(EventTime{MacroEditorViewModel::clockMs(), 90'000});
    QVERIFY(editor->recordKey({false, XkbA, Qt::Key_A, false, EventTime{0, 40'300}}));
    editor->stopRecording();
    QCOMPARE(outline(*editor->actions()),
             (QStringList{u"KeyA:keydown"_s, u"250"_s, u"KeyA:keydown"_s, u"50"_s, u"KeyA:keyup"_s}));
    // Outside a recording, setting the start must not begin one.
    editor->timeStartBy(EventTime{0, 1});
    QVERIFY(!editor->recording());
}

// Every row acts on B, second in the list A, B, C. Deleting A moves B to the first place, so an
// action that went by the old position would hit C; deleting B itself must give macroGone and
// leave A and C alone.
void MacroEditorViewModelTest::macroActionsKeepTheirMacroWhileAnotherProgramChangesTheList_data() {
    QTest::addColumn<MacroAct>("act");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("told");

    QTest::newRow("save, an earlier macro deleted")
        << MacroAct::Save << u"A"_s << QStringList{u"Bee"_s, u"C"_s} << u"saveSuccess"_s;
    QTest::newRow("save, its macro deleted")
        << MacroAct::Save << u"B"_s << QStringList{u"A"_s, u"C"_s} << u"macroGone"_s;
    QTest::newRow("open, its macro deleted")
        << MacroAct::Open << u"B"_s << QStringList{u"A"_s, u"C"_s} << u"macroGone"_s;
    QTest::newRow("delete, an earlier macro deleted")
        << MacroAct::Delete << u"A"_s << QStringList{u"C"_s} << QString();
    QTest::newRow("delete, its macro deleted")
        << MacroAct::Delete << u"B"_s << QStringList{u"A"_s, u"C"_s} << u"macroGone"_s;
}

void MacroEditorViewModelTest::macroActionsKeepTheirMacroWhileAnotherProgramChangesTheList() {
    QFETCH(MacroAct, act);
    QFETCH(QString, deleted);
    QFETCH(QStringList, names);
    QFETCH(QString, told);
    EditorRig t;
    QVERIFY(t.screen.connect());
    QVERIFY(t.macros().setMacroList(
        QList<MacroRecord>{pressing(u"A"_s, 1), pressing(u"B"_s, 2), pressing(u"C"_s, 3)}));
    QVERIFY(t.rig.settle());
    // The dialog opens on the row of B before the other program's change; a deletion's row is B's too.
    MacroEditorViewModel* editor = act == MacroAct::Save ? t.settings().editMacro(1) : nullptr;

    // Another program deletes a macro; this one has not read its change yet.
    SettingsStore otherSettings(t.rig.settings.folder());
    // A second store over the same settings folder and device id plays the other program: it
    // changes what is stored without telling the first store.
    MacroStore other(otherSettings);
    other.initMacro(t.session().state().deviceId());
    QVERIFY(other.deleteMacro(other.refAt(deleted == u"A"_s ? 0 : 1)));
    // This store must still list all three, or the action below would not be working from an
    // outdated list.
    QCOMPARE(t.macros().macroList().size(), 3);

    switch (act) {
    case MacroAct::Save: {
        QVERIFY(editor);
        editor->rename(u"Bee"_s);
        // Set up before save(), so that the signal is caught however early it comes. It is
        // expected after a refused save too; saved() tells the two apart.
        QSignalSpy finished(editor, &MacroEditorViewModel::saveFinished);
        editor->save();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(editor->saved(), told == u"saveSuccess"_s);
        break;
    }
    case MacroAct::Open:
        // No editor is opened for a macro that is gone, so callers must be ready for null.
        QCOMPARE(t.settings().editMacro(1), nullptr);
        break;
    case MacroAct::Delete:
        t.settings().deleteMacro(1);
        QVERIFY(t.rig.settle());
        break;
    }
    QCOMPARE(t.told(), told);
    // Reads in the other program's change, so that the names compared are those really stored.
    t.macros().catchUp();
    QStringList stored;
    for (const MacroRecord& macro : t.macros().macroList())
        stored << macro.name;
    QCOMPARE(stored, names);
}

QTEST_MAIN(MacroEditorViewModelTest)
#include "macroeditorviewmodeltest.moc"
