#include "app/application.h"
#include "apprig.h"
#include "session/device/devicesession.h"
#include "session/macrostore.h"
#include "toldtoasts.h"
#include "ui/detail/detailviewmodel.h"
#include "ui/shell/toastmodel.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// XKB key codes, as Qt reports a key's native scan code on Linux: the evdev code plus 8.
constexpr quint32 XkbA = 30 + 8;
constexpr quint32 XkbEscape = 1 + 8;

} // namespace

// The macro dialogs in the program's window. The recorder fed as the platform feeds it: events with their
// own time stamps, the second click of a double click as a press and a double-click event, clicks on the
// items' pictures, and Escape held until the recording ends. Each dialog starting afresh, and saving only
// what it shows. An item's cross and plusses, made only while the pointer is over it or it has the focus,
// there when the user reaches for them.
class MacroDialogTest : public QObject {
    Q_OBJECT

private slots:
    void recordsWhatTheUserDidAtTheirPace();
    void recordingShowsWhereItLandsAtOnce();
    void eachDialogStartsAfreshAndSavesWhatItShows();
    void anItemsControlsComeWithThePointer();

private:
    // The detail screen with one macro (one key press unless told), its macro tab open on the fourth button.
    void openMacroTab(const QList<MacroAction>& actions = {
                          {u"a"_s, MacroAction::Key, u"KeyA"_s, u"keydown"_s, 0}}) {
        m_rig = std::make_unique<AppRig>();
        QVERIFY(m_rig->started());
        QVERIFY(m_rig->openDetailInEnglish(u"KRV512QX"_s));
        QVERIFY(macros().setMacroList({MacroRecord{u"Burst"_s, 0, actions}}));
        QTRY_VERIFY(shown(u"keyLabel_4"_s));
        QVERIFY(m_rig->clickAtRest(u"keyLabel_4"_s));
        QTRY_VERIFY(shown(u"keySettingsTab_3"_s));
        QVERIFY(m_rig->clickAtRest(u"keySettingsTab_3"_s));
        QTRY_VERIFY(shown(u"editMacro_0"_s));
    }
    // Opens a dialog by its button and waits until it has risen into place.
    void openDialog(const QString& button) const {
        m_rig->click(shown(button));
        QTRY_VERIFY(shown(u"macroExit"_s));
        QTRY_COMPARE(shown(u"macroDialogContent"_s)->property("shiftY").toReal(), 0.0);
    }
    void type(const QString& text) const {
        for (const QChar typed : text)
            QTest::sendKeyEvent(QTest::Click, m_rig->window(), Qt::Key_unknown, typed, Qt::NoModifier);
    }
    // Exit, and "Exit directly" in the question that follows.
    void exitDirectly() const {
        m_rig->click(shown(u"macroExit"_s));
        QTRY_VERIFY(shown(u"macroDirectExit"_s));
        m_rig->click(shown(u"macroDirectExit"_s));
        QTRY_VERIFY(!shown(u"macroExit"_s));
    }
    MacroStore& macros() const { return *m_rig->detail()->session()->macro(); }

    QQuickItem* shown(const QString& name) const { return m_rig->shown(name); }
    QPoint centre(const QString& name) const { return centreOf(shown(name), name); }
    // The centre of the part of that name inside the shown item.
    QPoint centreOf(const QString& item, const QString& part) const {
        QQuickItem* holder = shown(item);
        return centreOf(holder ? AppRig::findItem(holder, part) : nullptr, item + u'/' + part);
    }
    static QPoint centreOf(const QQuickItem* target, const QString& name) {
        if (!target)
            qFatal("no item %s is shown", qPrintable(name));
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    void mouse(QEvent::Type type, QPoint at, quint64 stamp, Qt::MouseButton button = Qt::LeftButton) const {
        QQuickWindow* window = m_rig->window();
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, window->mapToGlobal(at), button, held, Qt::NoModifier);
        event.setTimestamp(stamp);
        QCoreApplication::sendEvent(window, &event);
    }
    void click(QPoint at, quint64 stamp) const {
        mouse(QEvent::MouseButtonPress, at, stamp);
        mouse(QEvent::MouseButtonRelease, at, stamp + 5);
    }
    void key(QEvent::Type type, int qtKey, quint32 xkb, quint64 stamp, bool repeat = false) const {
        QKeyEvent event(type, qtKey, Qt::NoModifier, xkb, 0, 0, QString(), repeat);
        event.setTimestamp(stamp);
        QCoreApplication::sendEvent(m_rig->window(), &event);
    }
    QStringList outline() const {
        QStringList items;
        for (int index = 0; shown(u"macroAction_%1"_s.arg(index)); ++index) {
            const QQuickItem* action = shown(u"macroAction_%1"_s.arg(index));
            items << (action->property("kind").toInt() == MacroAction::Delay
                          ? action->property("delay").toString()
                          : action->property("code").toString() +
                                (action->property("press").toBool() ? u"↓"_s : u"↑"_s));
        }
        return items;
    }

    std::unique_ptr<AppRig> m_rig;
};

void MacroDialogTest::recordsWhatTheUserDidAtTheirPace() {
    openMacroTab();
    openDialog(u"editMacro_0"_s);
    m_rig->click(shown(u"standardDelay"_s));
    QTRY_VERIFY(!shown(u"standardDelayValue"_s));

    // Resume clicked at 10 000 on the platform's clock: the delays run from its release, by the stamps.
    click(centre(u"macroRecord"_s), 10'000);
    QTRY_VERIFY(shown(u"pauseKeyHint"_s));
    const QPoint overList = centre(u"macroRecord"_s) - QPoint(0, 160);
    mouse(QEvent::MouseButtonPress, overList, 10'100);
    mouse(QEvent::MouseButtonRelease, overList, 10'150);
    mouse(QEvent::MouseButtonPress, overList, 10'300);
    mouse(QEvent::MouseButtonDblClick, overList, 10'300);
    mouse(QEvent::MouseButtonRelease, overList, 10'350);
    key(QEvent::KeyPress, Qt::Key_A, XkbA, 10'500);
    key(QEvent::KeyRelease, Qt::Key_A, XkbA, 10'530);

    // The items' pictures are worked, not recorded: the arrows switch press and release. (The list makes
    // its items when it next lays out.)
    QTRY_VERIFY(shown(u"macroAction_12"_s));
    click(centreOf(u"macroAction_0"_s, u"macroPressArrow"_s), 10'600);
    QTRY_COMPARE(shown(u"macroAction_0"_s)->property("press").toBool(), false);
    click(centreOf(u"macroAction_0"_s, u"macroPressArrow"_s), 10'700);
    QTRY_COMPARE(shown(u"macroAction_0"_s)->property("press").toBool(), true);
    click(centreOf(u"macroAction_2"_s, u"macroMouseDrawing"_s), 10'800);
    click(centreOf(u"macroAction_1"_s, u"macroClock"_s), 10'900);

    // Escape held: the recording ends after a second, its press is taken out, its repeats and release reach
    // nothing (the dialog stays).
    key(QEvent::KeyPress, Qt::Key_Escape, XkbEscape, 11'000);
    QTRY_VERIFY_WITH_TIMEOUT(!shown(u"pauseKeyHint"_s), 5000);
    key(QEvent::KeyPress, Qt::Key_Escape, XkbEscape, 12'100, true);
    key(QEvent::KeyRelease, Qt::Key_Escape, XkbEscape, 12'200);
    QVERIFY(shown(u"macroExit"_s));
    QCOMPARE(outline(), (QStringList{u"KeyA↓"_s, u"95"_s, u"0↓"_s, u"50"_s, u"0↑"_s, u"150"_s, u"0↓"_s,
                                     u"50"_s, u"0↑"_s, u"150"_s, u"KeyA↓"_s, u"30"_s, u"KeyA↑"_s}));

    // A short press of Escape is recorded as any key.
    click(centre(u"macroRecord"_s), 20'000);
    QTRY_VERIFY(shown(u"pauseKeyHint"_s));
    key(QEvent::KeyPress, Qt::Key_Escape, XkbEscape, 20'040);
    key(QEvent::KeyRelease, Qt::Key_Escape, XkbEscape, 20'100);
    key(QEvent::KeyPress, Qt::Key_Pause, 127 + 8, 20'200);
    QTRY_VERIFY(!shown(u"pauseKeyHint"_s));
    QTRY_VERIFY(shown(u"macroAction_16"_s));
    QCOMPARE(outline().mid(13), (QStringList{u"35"_s, u"Escape↓"_s, u"60"_s, u"Escape↑"_s}));
    m_rig->click(shown(u"macroSave"_s));
    QTRY_COMPARE(macros().macroList().first().actions.size(), 17);
    QVERIFY(m_rig->settle());
    m_rig.reset();
}

// A long macro opens at its start; Record brings its end, where the recording lands, into sight before the
// first key.
void MacroDialogTest::recordingShowsWhereItLandsAtOnce() {
    QList<MacroAction> actions;
    for (int i = 0; i < 150; ++i)
        actions.append({u"k%1"_s.arg(i), MacroAction::Key, u"KeyA"_s, i % 2 ? u"keyup"_s : u"keydown"_s, 0});
    openMacroTab(actions);
    openDialog(u"editMacro_0"_s);
    QQuickItem* list = shown(u"macroActions"_s);
    QVERIFY(list && list->property("atYBeginning").toBool() && !list->property("atYEnd").toBool());

    click(centre(u"macroRecord"_s), 10'000);
    QTRY_VERIFY(shown(u"pauseKeyHint"_s));
    QTRY_VERIFY(list->property("atYEnd").toBool());
    QVERIFY(shown(u"macroAction_149"_s));
    key(QEvent::KeyPress, Qt::Key_Pause, 127 + 8, 10'100);
    QTRY_VERIFY(!shown(u"pauseKeyHint"_s));
    QCOMPARE(list->property("count").toInt(), 150);
    m_rig.reset();
}

void MacroDialogTest::eachDialogStartsAfreshAndSavesWhatItShows() {
    openMacroTab();
    QQuickWindow* window = m_rig->window();
    ToastModel& toasts = *m_rig->detail()->toasts();

    // A name typed and left: the next create dialog's name step is empty.
    openDialog(u"createMacro"_s);
    QTRY_VERIFY(shown(u"profileNameField"_s) && shown(u"profileNameField"_s)->hasActiveFocus());
    type(u"Jum"_s);
    exitDirectly();
    openDialog(u"createMacro"_s);
    QTRY_VERIFY(shown(u"profileNameField"_s) && shown(u"profileNameField"_s)->hasActiveFocus());
    QCOMPARE(shown(u"profileNameField"_s)->property("text").toString(), QString());

    // Named, no type yet: "Save and exit" stores nothing and says why; the dialog stays on the type step.
    type(u"Jump"_s);
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(shown(u"macroType_2"_s));
    takeAll(toasts);
    m_rig->click(shown(u"macroExit"_s));
    QTRY_VERIFY(shown(u"dialogConfirm"_s));
    m_rig->click(shown(u"dialogConfirm"_s));
    QTRY_VERIFY(toasts.rowCount() > 0);
    QCOMPARE(takeNewest(toasts), (Told{u"macroTypeMissing"_s, QString()}));
    QCOMPARE(macros().macroList().size(), 1);
    QTRY_VERIFY(!shown(u"macroDirectExit"_s));
    QVERIFY(shown(u"macroType_2"_s));

    // A name field left open in one dialog is closed in the next, which shows its own macro's name.
    m_rig->click(shown(u"macroType_2"_s));
    QTRY_VERIFY(shown(u"macroRename"_s));
    m_rig->click(shown(u"macroRename"_s));
    QTRY_VERIFY(shown(u"macroNameInput"_s));
    exitDirectly();
    openDialog(u"editMacro_0"_s);
    QVERIFY(!shown(u"macroNameInput"_s));
    QVERIFY(shown(u"macroRename"_s));

    // A delay inserted from the keyboard and left alone is the standard 50 ms.
    QTRY_VERIFY(shown(u"macroAction_0"_s));
    shown(u"macroAction_0"_s)->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Insert);
    QTRY_VERIFY(shown(u"macroInsertMouse"_s) && shown(u"macroInsertMouse"_s)->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Down);
    QTRY_VERIFY(shown(u"macroInsertDelay"_s)->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(shown(u"macroDelayField_1"_s) && shown(u"macroDelayField_1"_s)->hasActiveFocus());
    // Shift+F10 opens the same menu, as the menu key does.
    m_rig->click(shown(u"macroSave"_s));
    QTRY_VERIFY(macros().macroList().first().actions.size() == 2);
    QCOMPARE(macros().macroList().first().actions.at(1).delay, 50);
    shown(u"macroAction_1"_s)->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(shown(u"macroInsertMouse"_s) && shown(u"macroInsertMouse"_s)->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!shown(u"macroInsertMouse"_s));
    QVERIFY(m_rig->settle());
    m_rig.reset();
}

void MacroDialogTest::anItemsControlsComeWithThePointer() {
    openMacroTab({{u"a"_s, MacroAction::Key, u"KeyA"_s, u"keydown"_s, 0},
                  {u"b"_s, MacroAction::Delay, QString(), QString(), 50},
                  {u"c"_s, MacroAction::Key, u"KeyA"_s, u"keyup"_s, 0}});
    openDialog(u"editMacro_0"_s);
    QQuickWindow* window = m_rig->window();
    QTRY_VERIFY(shown(u"macroAction_2"_s));
    const QStringList controls{u"macroRemove_%1"_s, u"macroInsertBefore_%1"_s, u"macroInsertAfter_%1"_s};
    const auto shownOf = [&](int index) {
        QStringList names;
        for (const QString& control : controls) {
            if (shown(control.arg(index)))
                names << control.arg(index);
        }
        return names;
    };
    QCOMPARE(shownOf(1), QStringList());

    // Under the pointer, all three stand around the item, the plusses level with its box; gone when it
    // leaves.
    QTest::mouseMove(window, centre(u"macroAction_1"_s));
    QTRY_COMPARE(shownOf(1).size(), controls.size());
    QCOMPARE(shownOf(0), QStringList());
    QCOMPARE(centre(u"macroInsertBefore_1"_s).y(), centre(u"macroInsertAfter_1"_s).y());
    QVERIFY(centre(u"macroInsertBefore_1"_s).x() < centre(u"macroAction_1"_s).x());
    QVERIFY(centre(u"macroInsertAfter_1"_s).x() > centre(u"macroAction_1"_s).x());
    QTest::mouseMove(window, centre(u"macroRecord"_s));
    QTRY_COMPARE(shownOf(1), QStringList());

    // While recording, the cross made under the pointer works the editor and is not recorded.
    click(centre(u"macroRecord"_s), 30'000);
    QTRY_VERIFY(shown(u"pauseKeyHint"_s));
    QTest::mouseMove(window, centre(u"macroAction_1"_s));
    QTRY_VERIFY(shown(u"macroRemove_1"_s));
    click(centre(u"macroRemove_1"_s), 30'100);
    key(QEvent::KeyPress, Qt::Key_Pause, 127 + 8, 30'200);
    QTRY_VERIFY(!shown(u"pauseKeyHint"_s));
    QTRY_COMPARE(outline(), (QStringList{u"KeyA↓"_s, u"KeyA↑"_s}));

    // The item that takes the removed one's place shows its own when the pointer comes back over it.
    QTest::mouseMove(window, centre(u"macroRecord"_s));
    QTest::mouseMove(window, centre(u"macroAction_1"_s));
    QTRY_COMPARE(shownOf(1).size(), controls.size());
    m_rig->click(shown(u"macroInsertAfter_1"_s));
    QTRY_VERIFY(shown(u"macroInsertDelay"_s));
    m_rig->click(shown(u"macroInsertDelay"_s));
    QTRY_COMPARE(outline(), (QStringList{u"KeyA↓"_s, u"KeyA↑"_s, u"50"_s}));
    m_rig->click(shown(u"macroSave"_s));
    QTRY_COMPARE(macros().macroList().first().actions.size(), 3);
    QVERIFY(m_rig->settle());
    m_rig.reset();
}

QTEST_MAIN(MacroDialogTest)
#include "macrodialogtest.moc"
