/*
 * Checks how a macro's action list is recorded, edited and saved. The recorder and the edit
 * functions take a list and return the changed one, so each test passes the last result on to the
 * next call; the recorder returns an empty optional when an event is not to be recorded, and it
 * records only between start() and stop(). A draft leads a new macro through its name, its type
 * and the editor, then hands out a function that puts its record into whatever list is stored by
 * then. Delays are in the same unit as the event times, and either fixed or measured between
 * events.
 */
#include "session/recordidentity.h"
#include "session/rules/macroactionedit.h"
#include "session/rules/macrodraft.h"
#include "session/rules/macrorecorder.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using Edge = MacroRecorder::Edge;
using StandardDelay = MacroRecorder::StandardDelay;

namespace {

// An action list as "code:action" and "delay" items, for comparing whole lists at a glance.
QStringList outline(const QList<MacroAction>& actions) {
    // Mouse buttons show like keys, by code and edge, and an item without a code begins with the
    // colon. Identities and a delay's action text are left out, so tests that care about them look
    // at the items themselves.
    QStringList items;
    for (const MacroAction& action : actions) {
        if (action.type == MacroAction::Delay)
            items << QString::number(action.delay);
        else
            items << action.webCode + u':' + action.action;
    }
    return items;
}

MacroAction keyAction(const QString& code, const QString& edge) {
    MacroAction action;
    action.id = MacroRecorder::newId();
    action.type = MacroAction::Key;
    action.webCode = code;
    action.action = edge;
    return action;
}

// The default is a fixed delay of 50, whatever time has passed. With the first member false, the
// time between the events counts and the 50 beside it is ignored.
const StandardDelay Standard{};
const StandardDelay Measured{false, 50};

} // namespace

class MacroEditRuleTest : public QObject {
    Q_OBJECT

private slots:
    void recordingAKey();
    void resumingPutsADelayFirst();
    void whatIsNotRecorded();
    void recordedDelays();
    void delaysByTimeStamps_data();
    void delaysByTimeStamps();
    void withdrawingAPress_data();
    void withdrawingAPress();
    void mouseButtonsAndUnlabeledKeys();
    void edits();
    void moves_data();
    void moves();
    void delayTexts_data();
    void delayTexts();
    void creatingAMacro();
    void editingAMacro();
};

void MacroEditRuleTest::recordingAKey() {
    MacroRecorder recorder;
    recorder.start(1000);
    QVERIFY(recorder.recording());
    // The first item of an empty list gets no delay before it, although 200 have passed since the
    // start.
    auto actions = recorder.key({}, Edge::Press, u"KeyA"_s, false, false, 1200, Standard);
    QVERIFY(actions);
    // The release comes 90 after the press, but the standard delay of 50 is what goes between
    // them.
    actions = recorder.key(*actions, Edge::Release, u"KeyA"_s, false, false, 1290, Standard);
    QCOMPARE(outline(*actions), (QStringList{u"KeyA:keydown"_s, u"50"_s, u"KeyA:keyup"_s}));
    QCOMPARE(actions->at(1).action, QString());
    // Each new action has an identity of its own.
    QVERIFY(!actions->at(0).id.isEmpty());
    QVERIFY(actions->at(0).id != actions->at(1).id && actions->at(1).id != actions->at(2).id);
    recorder.stop();
    // After stop() the same kind of call returns an empty optional, so a caller must check it
    // before using the list.
    QVERIFY(!recorder.key(*actions, Edge::Press, u"KeyB"_s, false, false, 1400, Standard));
}

void MacroEditRuleTest::resumingPutsADelayFirst() {
    // The list is not empty when recording starts, so even the first event gets a delay before it;
    // mid(2) below skips these two held items.
    const QList<MacroAction> held{keyAction(u"KeyQ"_s, u"keydown"_s), keyAction(u"KeyQ"_s, u"keyup"_s)};
    MacroRecorder recorder;
    recorder.start(5000);
    auto actions = recorder.key(held, Edge::Press, u"KeyE"_s, false, false, 5340, Standard);
    QCOMPARE(outline(*actions).mid(2), (QStringList{u"50"_s, u"KeyE:keydown"_s}));
    // Without the standard delay: the time since the click on Resume.
    recorder.start(9000);
    actions = recorder.key(held, Edge::Press, u"KeyE"_s, false, false, 9340, Measured);
    QCOMPARE(outline(*actions).mid(2), (QStringList{u"340"_s, u"KeyE:keydown"_s}));
}

void MacroEditRuleTest::whatIsNotRecorded() {
    MacroRecorder recorder;
    // Nothing is recorded before start(), either.
    QVERIFY(!recorder.key({}, Edge::Press, u"KeyA"_s, false, false, 10, Standard));
    recorder.start(0);
    auto actions = recorder.key({}, Edge::Press, u"KeyW"_s, false, false, 10, Standard);
    // A held key: its repeats are not new presses.
    for (int t = 500; t < 2000; t += 33)
        QVERIFY(!recorder.key(*actions, Edge::Press, u"KeyW"_s, false, true, t, Standard));
    // Measured from the press at 10, so 2000 - 10 = 1990: the refused repeats must not move the
    // time that the next delay is counted from.
    actions = recorder.key(*actions, Edge::Release, u"KeyW"_s, false, false, 2000, Measured);
    QCOMPARE(outline(*actions), (QStringList{u"KeyW:keydown"_s, u"1990"_s, u"KeyW:keyup"_s}));
    // A click on a control or an icon (the Pause button) is the user working the editor.
    QVERIFY(!recorder.mouseButton(*actions, Edge::Press, 0, true, 2100, Standard));
}

// After the first press each event adds two items, a delay and then the key, so the delays stand
// at the odd indexes.
void MacroEditRuleTest::recordedDelays() {
    MacroRecorder recorder;
    recorder.start(0);
    auto actions = recorder.key({}, Edge::Press, u"KeyA"_s, false, false, 0, Standard);
    // An emptied standard delay field gives delays of 0, which the items then ask to be filled.
    actions = recorder.key(*actions, Edge::Release, u"KeyA"_s, false, false, 80, StandardDelay{true, 0});
    QCOMPARE(actions->at(1).delay, 0);
    // The mouse holds 16 bits: a long pause is cut there, a standard delay too; a clock that went back
    // counts as no time.
    actions = recorder.key(*actions, Edge::Press, u"KeyA"_s, false, false, 100'080, Measured);
    // 100'080 - 80 = 100'000, which is more than a delay can hold.
    QCOMPARE(actions->at(3).delay, MacroAction::MaxDelay);
    actions = recorder.key(*actions, Edge::Release, u"KeyA"_s, false, false, 100'000, Measured);
    // The release is stamped 80 earlier than the press before it; the difference of -80 becomes 0
    // rather than a negative delay.
    QCOMPARE(actions->at(5).delay, 0);
    actions =
        recorder.key(*actions, Edge::Press, u"KeyA"_s, false, false, 100'100, StandardDelay{true, 99999});
    QCOMPARE(actions->at(7).delay, MacroAction::MaxDelay);
}

// An EventTime holds when the event was handled and, optionally, its own stamp. A delay is the
// difference of two stamps if both events have one, and of the two handling times otherwise;
// stamps and handling times are never mixed, as their clocks need not agree.
void MacroEditRuleTest::delaysByTimeStamps_data() {
    QTest::addColumn<EventTime>("start");
    QTest::addColumn<EventTime>("first");
    QTest::addColumn<EventTime>("second");
    QTest::addColumn<int>("firstDelay");
    QTest::addColumn<int>("secondDelay");
    // Events that queued while the window was busy are handled at once; their stamps keep their pace.
    QTest::newRow("stamped: the stamps' pace, not the handling's")
        << EventTime{1000, 70'000} << EventTime{1500, 70'120} << EventTime{1501, 70'480} << 120 << 360;
    // The first delay is 1200 - 1000 = 200, since the start has no stamp. Both key events have
    // one, so the second is 70'010 - 70'000 = 10 and not the 90 between their handling.
    QTest::newRow("a start without a stamp: by when each was handled")
        << EventTime{1000} << EventTime{1200, 70'000} << EventTime{1290, 70'010} << 200 << 10;
    // The choice is made anew for each pair: 45 - 5 = 40 by stamps, then 1400 - 1100 = 300 by
    // handling.
    QTest::newRow("an event without a stamp: by when it was handled")
        << EventTime{1000, 5} << EventTime{1100, 45} << EventTime{1400} << 40 << 300;
    // 800 lies before 900 and gives 0, but it is still what the next delay is counted from: 850 -
    // 800 = 50.
    QTest::newRow("a stamp before the start's: no time")
        << EventTime{1000, 900} << EventTime{1010, 800} << EventTime{1020, 850} << 0 << 50;
}

void MacroEditRuleTest::delaysByTimeStamps() {
    QFETCH(EventTime, start);
    QFETCH(EventTime, first);
    QFETCH(EventTime, second);
    QFETCH(int, firstDelay);
    QFETCH(int, secondDelay);
    // With a key already in the list, the first event gets a delay too: the delays are then at 1
    // and 3, after the held key and after the press.
    const QList<MacroAction> held{keyAction(u"KeyQ"_s, u"keydown"_s)};
    MacroRecorder recorder;
    recorder.start(start);
    auto actions = recorder.key(held, Edge::Press, u"KeyA"_s, false, false, first, Measured);
    actions = recorder.key(*actions, Edge::Release, u"KeyA"_s, false, false, second, Measured);
    QCOMPARE(actions->at(1).delay, firstDelay);
    QCOMPARE(actions->at(3).delay, secondDelay);
}

// The column withdrawn is the index in codes of the press to take back. One delay goes with it, so
// that the list neither begins nor ends with a delay and no two delays meet.
void MacroEditRuleTest::withdrawingAPress_data() {
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("withdrawn");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("the last, with the delay before it")
        << QStringList{u"KeyA"_s, u"Escape"_s} << 1 << QStringList{u"KeyA:keydown"_s};
    QTest::newRow("the first, with the delay after it")
        << QStringList{u"Escape"_s, u"KeyA"_s} << 0 << QStringList{u"KeyA:keydown"_s};
    QTest::newRow("the only one") << QStringList{u"Escape"_s} << 0 << QStringList{};
    // Of press, 50, Escape, 50, press, the Escape and a single 50 go, which leaves one delay
    // between the two keys.
    QTest::newRow("between two") << QStringList{u"KeyA"_s, u"Escape"_s, u"KeyB"_s} << 1
                                 << QStringList{u"KeyA:keydown"_s, u"50"_s, u"KeyB:keydown"_s};
    // No index equals -1, so the made-up identity stays and the list must come back unchanged.
    QTest::newRow("an identity not there") << QStringList{u"KeyA"_s} << -1 << QStringList{u"KeyA:keydown"_s};
}

void MacroEditRuleTest::withdrawingAPress() {
    QFETCH(QStringList, codes);
    QFETCH(int, withdrawn);
    QFETCH(QStringList, left);
    MacroRecorder recorder;
    recorder.start(0);
    QList<MacroAction> actions;
    QString id = u"nothing-recorded-has-it"_s;
    for (int i = 0; i < codes.size(); ++i) {
        actions = *recorder.key(actions, Edge::Press, codes.at(i), false, false, 10 * i, Standard);
        // The delay is put before the press, so the last item is the press itself and its identity
        // is the one to withdraw.
        if (i == withdrawn)
            id = actions.last().id;
    }
    QCOMPARE(outline(MacroRecorder::withdraw(actions, id)), left);
}

void MacroEditRuleTest::mouseButtonsAndUnlabeledKeys() {
    MacroRecorder recorder;
    recorder.start(0);
    // The button's number becomes the code as text, here "2". The false says that the click was
    // not on a control, which would keep it out of the list.
    auto actions = recorder.mouseButton({}, Edge::Press, 2, false, 5, Standard);
    actions = recorder.mouseButton(*actions, Edge::Release, 2, false, 9, Standard);
    // A key without a label keeps its code; a Shift the platform gives no code for is the right one.
    actions = recorder.key(*actions, Edge::Press, u"IntlYen"_s, false, false, 20, Standard);
    // An empty code together with the Shift flag is recorded as ShiftRight.
    actions = recorder.key(*actions, Edge::Press, QString(), true, false, 30, Standard);
    // Without the flag an empty code stays empty, but the press is recorded all the same.
    actions = recorder.key(*actions, Edge::Press, QString(), false, false, 40, Standard);
    QCOMPARE(outline(*actions),
             (QStringList{u"2:mousedown"_s, u"50"_s, u"2:mouseup"_s, u"50"_s, u"IntlYen:keydown"_s, u"50"_s,
                          u"ShiftRight:keydown"_s, u"50"_s, u":keydown"_s}));
    QCOMPARE(actions->at(0).type, int(MacroAction::MouseButton));
}

void MacroEditRuleTest::edits() {
    using Edit = MacroActionEdit;
    // The calls below build on each other, so every index refers to the list as the call before it
    // left it.
    const QList<MacroAction> two{keyAction(u"KeyA"_s, u"keydown"_s), keyAction(u"KeyA"_s, u"keyup"_s)};

    // Each inserted item starts as a press without a code, or as a delay of 50.
    QList<MacroAction> list = Edit::insert(two, 0, Edit::Side::Before, Edit::NewAction::MouseButton);
    list = Edit::insert(list, 2, Edit::Side::After, Edit::NewAction::Delay);
    list = Edit::insert(list, 3, Edit::Side::After, Edit::NewAction::Key);
    QCOMPARE(outline(list),
             (QStringList{u":mousedown"_s, u"KeyA:keydown"_s, u"KeyA:keyup"_s, u"50"_s, u":keydown"_s}));
    // An inserted delay carries the action "time", whereas a recorded one has an empty action.
    QCOMPARE(list.at(3).action, u"time"_s);
    QVERIFY(!list.at(0).id.isEmpty());
    // Nowhere to insert beside: an empty list is begun by recording.
    QVERIFY(Edit::insert({}, 0, Edit::Side::After, Edit::NewAction::Key).isEmpty());

    list = Edit::setCode(list, 0, u"4"_s);
    list = Edit::setCode(list, 3, u"KeyZ"_s); // a delay has no code
    // A text of 0 counts as no usable delay and gives 50, so the item does not become 0.
    list = Edit::setDelay(list, 3, u"0"_s);
    list = Edit::setDelay(list, 1, u"300"_s); // a key has no delay
    list = Edit::toggleEdge(list, 0);
    list = Edit::toggleEdge(list, 2);
    list = Edit::toggleEdge(list, 3);
    list = Edit::remove(list, 4);
    // Index 9 is past the end, and the list stays as it is.
    list = Edit::remove(list, 9);
    QCOMPARE(outline(list), (QStringList{u"4:mouseup"_s, u"KeyA:keydown"_s, u"KeyA:keydown"_s, u"50"_s}));
    // The 300 meant for the key must not be stored in its unused delay field, which outline()
    // would not show.
    QCOMPARE(list.at(1).delay, 0);
    QCOMPARE(Edit::toggleEdge(list, 0).at(0).action, u"mousedown"_s);
}

// The target is the item's index in the finished list. From 0 to 2, A is taken out of ABCD,
// leaving BCD, and put at index 2: BCAD.
void MacroEditRuleTest::moves_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("order");

    QTest::newRow("forward shifts those between back") << 0 << 2 << u"BCAD"_s;
    QTest::newRow("backward shifts those between on") << 3 << 1 << u"ADBC"_s;
    QTest::newRow("to its neighbour") << 1 << 2 << u"ACBD"_s;
    QTest::newRow("onto itself") << 2 << 2 << u"ABCD"_s;
    // With four items the last valid target is 3. An index of 4 does not mean the end; the move is
    // ignored.
    QTest::newRow("outside the list") << 1 << 4 << u"ABCD"_s;
    QTest::newRow("from nowhere") << -1 << 0 << u"ABCD"_s;
}

void MacroEditRuleTest::moves() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, order);
    QList<MacroAction> list;
    for (const QChar code : u"ABCD"_s)
        list << keyAction(QString(code), u"keydown"_s);
    QString moved;
    for (const MacroAction& action : MacroActionEdit::move(list, from, to))
        moved += action.webCode;
    QCOMPARE(moved, order);
}

// Both readings agree on a positive number and differ only when there is none: an item's delay
// falls back to 50, the standard delay to 0.
void MacroEditRuleTest::delayTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("standard");

    QTest::newRow("a number") << u"120"_s << 120 << 120;
    QTest::newRow("the number it begins with") << u"75ms"_s << 75 << 75;
    QTest::newRow("empty") << QString() << 50 << 0;
    QTest::newRow("zero") << u"0"_s << 50 << 0;
    QTest::newRow("no number") << u"abc"_s << 50 << 0;
    QTest::newRow("a minus sign") << u"-30"_s << 50 << 0;
    QTest::newRow("beyond 16 bits") << u"99999"_s << 65535 << 65535;
    // These 24 digits fit no 64-bit integer, so the reading has to stop at the limit and may
    // neither wrap around nor fail as if there were no number.
    QTest::newRow("a long run of digits") << u"123456789012345678901234"_s << 65535 << 65535;
    QTest::newRow("full-width digits") << u"１２０"_s << 120 << 120;
    QTest::newRow("blanks around") << u" 7 "_s << 7 << 7;
}

void MacroEditRuleTest::delayTexts() {
    QFETCH(QString, text);
    QFETCH(int, delay);
    QFETCH(int, standard);
    QCOMPARE(MacroActionEdit::delayFromText(text), delay);
    QCOMPARE(MacroActionEdit::standardDelayFromText(text), standard);
}

void MacroEditRuleTest::creatingAMacro() {
    MacroDraft draft = MacroDraft::creating();
    QVERIFY(draft.isNew());
    QCOMPARE(draft.step(), MacroDraft::Step::Name);
    // There is no change to save until the draft has both a name and a type, so callers must check
    // the optional first.
    QVERIFY(!draft.change());
    // Enter on an empty name keeps the step; a long name is cut to what a name may hold.
    QVERIFY(!draft.takeName(QString()));
    QCOMPARE(draft.step(), MacroDraft::Step::Name);
    QVERIFY(draft.takeName(u"Rapid fire with a very long name"_s));
    // The cut leaves 20 characters, in the middle of a word.
    QCOMPARE(draft.record().name, u"Rapid fire with a ve"_s);
    QCOMPARE(draft.step(), MacroDraft::Step::Type);
    // Named but without a type: nothing to save ("Save and exit" on the type step).
    QVERIFY(!draft.change());
    draft.chooseType(2);
    QCOMPARE(draft.step(), MacroDraft::Step::Editor);

    // The first save appends; later ones replace what it appended, even once the list has grown.
    const QList<MacroRecord> stored{MacroRecord{u"Old"_s, 0, {}}};
    draft.setActions({keyAction(u"KeyA"_s, u"keydown"_s)});
    // change() gives a function from the stored list to the new one. It is applied to the list as
    // it is at the time of saving, and stored itself stays as it was.
    QList<MacroRecord> list = (*draft.change())(stored);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1), draft.record());
    // Applying the change does not count as saving: the caller reports success with markSaved().
    QVERIFY(!draft.saved());
    draft.markSaved();
    QVERIFY(draft.saved());
    // The draft remains a new one even after it has been saved.
    QVERIFY(draft.isNew());
    list << MacroRecord{u"Elsewhere"_s, 0, {}};
    draft.setActions({});
    // The size stays at 3 and index 1 is replaced, so the record appended by another hand after
    // the first save is neither lost nor overwritten.
    list = (*draft.change())(list);
    QCOMPARE(list.size(), 3);
    QVERIFY(list.at(1).actions.isEmpty());
    QCOMPARE(list.at(2).name, u"Elsewhere"_s);

    // A name emptied in the name field is saved as Unnamed.
    draft.rename(QString());
    // takeName() refuses an empty name on the name step, but rename() accepts it and puts this
    // default into the record.
    QCOMPARE(draft.record().name, u"未命名"_s);
}

void MacroEditRuleTest::editingAMacro() {
    QList<MacroRecord> stored{MacroRecord{u"A"_s, 0, {}}, MacroRecord{u"B"_s, 3, {}}};
    // The identities must be there before the draft is made from a record, because a save finds
    // its macro by identity and not by position or name.
    RecordIdentity::identify(stored);
    MacroDraft draft = MacroDraft::editing(stored.at(1));
    QVERIFY(!draft.isNew());
    QCOMPARE(draft.step(), MacroDraft::Step::Editor);
    draft.chooseType(2);
    draft.rename(u"Bee"_s);
    QList<MacroRecord> list = (*draft.change())(stored);
    QCOMPARE(list.size(), 2);
    // The name and the type are new while the identity is kept, so later saves find the same
    // macro.
    QCOMPARE(list.at(1), (MacroRecord{u"Bee"_s, 2, {}, stored.at(1).id}));
    QCOMPARE(list.at(0), stored.at(0));
    // An earlier macro deleted meanwhile by another program: the edit still goes to its own macro.
    list = (*draft.change())({stored.at(1)});
    QCOMPARE(list, (QList<MacroRecord>{draft.record()}));
    // Its own macro deleted meanwhile: nothing is stored again, and nothing else is overwritten.
    QVERIFY(draft.isGoneFrom({stored.at(0)}));
    QVERIFY(!draft.isGoneFrom(stored));
    QCOMPARE((*draft.change())({stored.at(0)}), (QList<MacroRecord>{stored.at(0)}));
}

QTEST_GUILESS_MAIN(MacroEditRuleTest)
#include "macroeditruletest.moc"
