#include "app/application.h"
#include "apprig.h"
#include "heldconfiguration.h"
#include "macrofill.h"
#include "protocol/macromemoryimage.h"
#include "session/device/devicesession.h"
#include "session/macrostore.h"
#include "session/profilestore.h"
#include "session/rules/buttonassignment.h"
#include "sim/simulatedhidaccess.h"
#include "sim/simulatedhiddevice.h"
#include "ui/detail/detailviewmodel.h"
#include "ui/detail/keys/keymapviewmodel.h"

#include <QCoro/QCoroTask>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace Qt::StringLiterals;

// The key tab's mouse picture as the user meets it: labels chosen by click and keyboard, a button restored
// from its label's offer, and every button reset through the confirmation; checked against the session, the
// stored profile and what the virtual mouse holds.
class KeyTabTest : public QObject {
    Q_OBJECT

private slots:
    void chooseRestoreAndResetAll();
    void assignByClickDragAndKeyboard();
    void macroTab();
    void creatingAMacroByRecording();
    void recordingEditingAndReordering();
    void aSaveThatWouldNotFitIsRefusedAboveTheDialog();

private:
    QQuickItem* item(const QString& name) const { return m_rig->item(name); }
    QQuickItem* shown(const QString& name) const { return m_rig->shown(name); }
    DetailViewModel* detail() const { return m_rig->detail(); }
    DeviceSession& session() const { return *detail()->session(); }
    QList<MouseKey> held() const {
        const auto keys = QCoro::waitFor(session().connection().mouse()->getMouseKeys());
        return keys.value_or(QList<MouseKey>{});
    }
    // The tab's own dialog: the tab is made by a loader in a repeater's delegate, so it is found through
    // the loader.
    QObject* resetDialog() const {
        const auto* tab = item(u"content_mousekey"_s)->property("item").value<QObject*>();
        return tab->findChild<QObject*>(u"resetButtonsDialog"_s);
    }
    bool resetDialogOpen() const { return resetDialog()->property("opened").toBool(); }
    QPoint centre(const QString& name) const {
        QQuickItem* target = shown(name);
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    // A press on one item, a drag in small steps past the threshold, and a release on the other.
    void drag(const QString& from, const QString& to) const { drag(centre(from), centre(to)); }
    void drag(QPoint start, QPoint end) const {
        QQuickWindow* window = m_rig->window();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        constexpr int Steps = 12;
        for (int step = 1; step <= Steps; ++step)
            QTest::mouseMove(window, start + (end - start) * step / Steps, 5);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, end);
    }
    void open() {
        m_rig = std::make_unique<AppRig>();
        QVERIFY(m_rig->started());
        QVERIFY(m_rig->openDetailInEnglish(u"KRV512QX"_s));
        QTRY_VERIFY(item(u"keyLabel_4"_s) && item(u"keyLabel_4"_s)->isVisible());
        QTRY_COMPARE(item(u"keyMapArea"_s)->scale(), 1.0);
    }
    // A click on the label, and the panel in place once it has slid in.
    void openPanelFrom(const QString& label) const {
        m_rig->click(shown(label));
        QTRY_VERIFY(shown(u"keySettingsPanel"_s));
        QTRY_COMPARE(shown(u"keySettingsArea"_s)->property("shiftX").toReal(), 0.0);
    }
    // The macro tab's row of a macro, found through its delete icon.
    QQuickItem* macroRow(int index) const {
        return shown(u"deleteMacro_%1"_s.arg(index))->parentItem()->parentItem();
    }
    QString actionCode(int index) const {
        return shown(u"macroAction_%1"_s.arg(index))->property("code").toString();
    }
    // The macro memory of the mouse in use begins with the encoder's image of the stored list.
    bool mouseHoldsTheMacros() const {
        const QByteArray image =
            std::get<QByteArray>(MacroMemoryImage::build(session().macro()->macroList()));
        const QList<SimulatedHidDevice*> devices = m_rig->bus().pluggedDevices();
        return std::any_of(devices.begin(), devices.end(), [&image](SimulatedHidDevice* device) {
            return device->mouse().macroMemory().left(image.size()) == image;
        });
    }
    void storedAndHeldAgree() const {
        QCOMPARE(session().profile()->currentProfile()->mouseKeys, session().shown().keys());
        const QList<MouseKey> mouse = held();
        QCOMPARE(mouse.size(), session().shown().keys().size());
        for (int i = 0; i < mouse.size(); ++i)
            QCOMPARE(mouse.at(i).function(), session().shown().keys().at(i).function());
    }

    std::unique_ptr<AppRig> m_rig;
};

void KeyTabTest::chooseRestoreAndResetAll() {
    open();
    QQuickWindow* window = m_rig->window();
    QVERIFY(!item(u"resetAllButtons"_s)->isEnabled());

    // Chosen by a click, then from the keyboard.
    m_rig->click(item(u"keyLabel_2"_s));
    QTRY_COMPARE(detail()->tab<KeyMapViewModel>()->selected(), 2);
    item(u"keyLabel_3"_s)->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(detail()->tab<KeyMapViewModel>()->selected(), 3);

    // Two buttons given another function, as the settings panel gives them.
    const ButtonAssignment copy{{16, 1, 6, 0}, u"Ctrl + C"_s, u"Ctrl + C"_s};
    detail()->tab<KeyMapViewModel>()->assign(3, copy);
    detail()->tab<KeyMapViewModel>()->assign(4, copy);
    QTRY_COMPARE(held().value(4).function(), copy.function);
    QTRY_VERIFY(item(u"resetAllButtons"_s)->isEnabled());

    // The label's offer restores its button under the pointer: it opens beside the label, clear of the
    // others, and stays open while the pointer moves from the label onto it.
    const auto centreOf = [](const QQuickItem* target) {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    };
    QQuickItem* forward = item(u"keyLabel_4"_s);
    QTest::mouseMove(window, centreOf(forward));
    QTRY_VERIFY(shown(u"restoreDefault_4"_s));
    QQuickItem* offer = shown(u"restoreDefault_4"_s);
    const QRectF offerArea = offer->mapRectToScene(QRectF(0, 0, offer->width(), offer->height()));
    for (const int other : {0, 1, 2, 3}) {
        const QQuickItem* label = item(u"keyLabel_%1"_s.arg(other));
        QVERIFY(!offerArea.intersects(label->mapRectToScene(QRectF(0, 0, label->width(), label->height()))));
    }
    const QPoint from = centreOf(forward);
    const QPoint to = centreOf(offer);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(window, from + (to - from) * step / 10);
        QVERIFY(shown(u"restoreDefault_4"_s));
    }
    m_rig->click(shown(u"restoreDefault_4"_s));
    QTRY_COMPARE(held().value(4).function(), (ButtonFunction{32, 16, 0, 0}));
    QTRY_VERIFY(!shown(u"restoreDefault_4"_s));
    detail()->tab<KeyMapViewModel>()->assign(4, copy);
    QTRY_COMPARE(held().value(4).function(), copy.function);

    // From the keyboard: Down on the label.
    item(u"keyLabel_3"_s)->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Down);
    QTRY_VERIFY(item(u"restoreDefault_3"_s) && item(u"restoreDefault_3"_s)->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(held().value(3).function(), (ButtonFunction{32, 8, 0, 0}));
    QCOMPARE(detail()->tab<KeyMapViewModel>()->selected(), -1);
    QCOMPARE(session().profile()->currentProfile()->mouseKeys, session().shown().keys());

    // Every button, after the confirmation.
    m_rig->click(item(u"resetAllButtons"_s));
    QTRY_VERIFY(resetDialogOpen());
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!resetDialogOpen());
    QCOMPARE(held().value(4).function(), copy.function);
    m_rig->click(item(u"resetAllButtons"_s));
    QTRY_VERIFY(resetDialogOpen());
    auto* content = resetDialog()->property("contentItem").value<QQuickItem*>();
    m_rig->click(AppRig::findItem(content, u"dialogConfirm"_s));
    QTRY_COMPARE(held().value(4).function(), (ButtonFunction{32, 16, 0, 0}));
    QTRY_VERIFY(!item(u"resetAllButtons"_s)->isEnabled());
    QCOMPARE(session().profile()->currentProfile()->mouseKeys, session().shown().keys());
    QVERIFY(m_rig->settle());
    m_rig.reset();
}

void KeyTabTest::assignByClickDragAndKeyboard() {
    open();
    QQuickWindow* window = m_rig->window();
    QVERIFY(!shown(u"keySettingsPanel"_s));

    // A click on a label opens the panel on its System tab; a click on an entry gives it to the button.
    openPanelFrom(u"keyLabel_3"_s);
    m_rig->click(shown(u"entry_Forward"_s));
    QTRY_COMPARE(held().value(3).function(), (ButtonFunction{32, 16, 0, 0}));
    QCOMPARE(session().shown().keys().at(3).keyName, u"Forward"_s);
    QTRY_VERIFY(shown(u"entry_Forward"_s)->property("chosen").toBool());
    storedAndHeldAgree();

    // A drag from the Keyboard tab onto another label gives it to that button and keeps the selection.
    m_rig->click(shown(u"keySettingsTab_1"_s));
    QTRY_VERIFY(shown(u"entry_["_s));
    drag(u"entry_["_s, u"keyLabel_4"_s);
    QTRY_COMPARE(held().value(4).function(), (ButtonFunction{16, 0, 47, 0}));
    QCOMPARE(detail()->tab<KeyMapViewModel>()->selected(), 3);
    QTRY_COMPARE(shown(u"keyLabel_4"_s)->property("border").isValid(), true);
    storedAndHeldAgree();
    // Nor does a drag onto the left button change it.
    drag(u"entry_["_s, u"keyLabel_0"_s);
    QVERIFY(m_rig->settle());
    QCOMPARE(session().shown().keys().at(0).function(), (ButtonFunction{32, 1, 0, 0}));

    // From the keyboard: Enter on a label hands the keyboard to the panel, which opens on System again
    // only when it was closed; the arrows choose an entry, Enter gives it, Escape goes back to the label.
    shown(u"keyLabel_2"_s)->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(detail()->tab<KeyMapViewModel>()->selected(), 2);
    QTRY_VERIFY(shown(u"keyboardKeyList"_s) && shown(u"keyboardKeyList"_s)->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Down); // "-", the first key after the heading
    QTest::keyClick(window, Qt::Key_Down); // "，"
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(held().value(2).function(), (ButtonFunction{16, 0, 54, 0}));
    QCOMPARE(session().shown().keys().at(2).keyName, u"，"_s);
    storedAndHeldAgree();
    // Enter on a heading closes its group.
    QTest::keyClick(window, Qt::Key_Home);
    QTest::keyClick(window, Qt::Key_Up);
    QTest::keyClick(window, Qt::Key_Up);
    QTest::keyClick(window, Qt::Key_Up);
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(!shown(u"entry_["_s));
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(shown(u"keyLabel_2"_s)->hasActiveFocus());

    // Restoring a button closes the panel; the next label opens it afresh on System, every group open.
    shown(u"keyLabel_2"_s)->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Down);
    QTRY_VERIFY(shown(u"restoreDefault_2"_s) && shown(u"restoreDefault_2"_s)->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(!shown(u"keySettingsPanel"_s));
    QTRY_COMPARE(held().value(2).function(), (ButtonFunction{32, 4, 0, 0}));
    m_rig->click(shown(u"keyLabel_4"_s));
    QTRY_VERIFY(shown(u"systemKeyList"_s));
    QVERIFY(!shown(u"entry_Forward"_s)->property("chosen").toBool());
    QVERIFY(m_rig->settle());
    m_rig.reset();
}

void KeyTabTest::macroTab() {
    open();
    MacroStore& macros = *session().macro();
    QVERIFY(macros.createMacro(u"Reload"_s));
    QVERIFY(macros.createMacro(u"Grenade"_s));
    openPanelFrom(u"keyLabel_4"_s);
    m_rig->click(shown(u"keySettingsTab_3"_s));
    QTRY_VERIFY(shown(u"macroList"_s));
    QVERIFY(shown(u"createMacro"_s)->isEnabled());

    // A click gives the macro to the selected button, a drag to the label it lands on.
    m_rig->click(macroRow(1));
    QTRY_COMPARE(held().value(4).function().type, quint8(112));
    QCOMPARE(held().value(4).function().code1, quint8(1));
    QCOMPARE(session().shown().keys().at(4).keyName, u"Grenade"_s);
    drag(macroRow(0)->mapToScene(QPointF(40, 20)).toPoint(), centre(u"keyLabel_3"_s));
    QTRY_COMPARE(held().value(3).function().code1, quint8(0));
    QCOMPARE(held().value(3).function().type, quint8(112));
    storedAndHeldAgree();

    // Delete: at once; the button on the deleted macro does its factory function, the other follows its
    // macro down the list.
    m_rig->click(shown(u"deleteMacro_0"_s));
    QTRY_COMPARE(macros.macroList().size(), 1);
    QTRY_COMPARE(held().value(3).function(), (ButtonFunction{32, 8, 0, 0}));
    QTRY_COMPARE(held().value(4).function().code1, quint8(0));
    QCOMPARE(session().shown().keys().at(4).keyName, u"Grenade"_s);
    storedAndHeldAgree();

    // From the keyboard: Delete on the list's current macro.
    shown(u"macroList"_s)->forceActiveFocus();
    QTest::keyClick(m_rig->window(), Qt::Key_Delete);
    QTRY_VERIFY(macros.macroList().isEmpty());
    QTRY_COMPARE(held().value(4).function(), (ButtonFunction{32, 16, 0, 0}));
    storedAndHeldAgree();
    QVERIFY(m_rig->settle());
    m_rig.reset();
}

void KeyTabTest::creatingAMacroByRecording() {
    open();
    QQuickWindow* window = m_rig->window();
    MacroStore& macros = *session().macro();
    openPanelFrom(u"keyLabel_4"_s);
    m_rig->click(shown(u"keySettingsTab_3"_s));
    QTRY_VERIFY(shown(u"createMacro"_s) && shown(u"createMacro"_s)->isEnabled());
    m_rig->click(shown(u"createMacro"_s));

    // Name, then type, then the editor, once the dialog has risen into place.
    QTRY_VERIFY(shown(u"macroExit"_s));
    QTRY_COMPARE(shown(u"macroDialogContent"_s)->property("shiftY").toReal(), 0.0);
    QTRY_VERIFY(shown(u"profileNameField"_s) && shown(u"profileNameField"_s)->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(!shown(u"macroType_2"_s));
    for (const QChar typed : u"Jump"_s)
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, typed, Qt::NoModifier);
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(shown(u"macroType_2"_s));
    m_rig->click(shown(u"macroType_2"_s));
    QTRY_VERIFY(shown(u"macroRecord"_s));

    // Recording: keys as the platform sends them, with their native codes (XKB: evdev + 8), then Pause.
    m_rig->click(shown(u"macroRecord"_s));
    const auto key = [window](QEvent::Type type, int qtKey, quint32 xkb, bool repeat = false) {
        QKeyEvent event(type, qtKey, Qt::NoModifier, xkb, 0, 0, QString(), repeat);
        QCoreApplication::sendEvent(window, &event);
    };
    key(QEvent::KeyPress, Qt::Key_A, 30 + 8);
    key(QEvent::KeyPress, Qt::Key_A, 30 + 8, true);
    key(QEvent::KeyRelease, Qt::Key_A, 30 + 8);
    key(QEvent::KeyPress, Qt::Key_Space, 57 + 8);
    key(QEvent::KeyRelease, Qt::Key_Space, 57 + 8);
    QVERIFY(!shown(u"macroSave"_s)->isEnabled());
    m_rig->click(shown(u"macroRecord"_s));
    QTRY_VERIFY(shown(u"macroSave"_s)->isEnabled());
    QTRY_VERIFY(shown(u"macroAction_6"_s));
    QVERIFY(!shown(u"macroAction_7"_s));

    m_rig->click(shown(u"macroSave"_s));
    QTRY_COMPARE(macros.macroList().size(), 1);
    const MacroRecord saved = macros.macroList().first();
    QCOMPARE(saved.name, u"Jump"_s);
    QCOMPARE(saved.type, 2);
    QStringList codes;
    for (const MacroAction& action : saved.actions)
        codes << action.webCode + u':' + action.action;
    QCOMPARE(codes, (QStringList{u"KeyA:keydown"_s, u":"_s, u"KeyA:keyup"_s, u":"_s, u"Space:keydown"_s,
                                 u":"_s, u"Space:keyup"_s}));
    QVERIFY(m_rig->settle());
    QVERIFY(mouseHoldsTheMacros());

    // From the keyboard: the arrows go from item to item, Ctrl and an arrow move one, Delete removes it.
    shown(u"macroAction_0"_s)->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Right);
    QTRY_VERIFY(shown(u"macroAction_1"_s)->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Left);
    QTRY_VERIFY(shown(u"macroAction_0"_s)->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Right, Qt::ControlModifier);
    QTRY_COMPARE(shown(u"macroAction_1"_s)->property("code").toString(), u"KeyA"_s);
    QCOMPARE(shown(u"macroAction_0"_s)->property("kind").toInt(), int(MacroAction::Delay));
    shown(u"macroAction_1"_s)->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Left, Qt::ControlModifier);
    QTRY_COMPARE(shown(u"macroAction_0"_s)->property("code").toString(), u"KeyA"_s);
    shown(u"macroAction_6"_s)->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Delete);
    QTRY_VERIFY(!shown(u"macroAction_6"_s));
    QTRY_VERIFY(shown(u"macroAction_5"_s)->hasActiveFocus());
    m_rig->click(shown(u"macroSave"_s));
    QTRY_COMPARE(macros.macroList().first().actions.size(), 6);

    // Saved: Exit leaves at once; the list shows the macro.
    m_rig->click(shown(u"macroExit"_s));
    QTRY_VERIFY(!shown(u"macroExit"_s));
    QTRY_VERIFY(shown(u"editMacro_0"_s));

    // Not saved: Exit asks, and "Exit directly" keeps nothing.
    m_rig->click(shown(u"editMacro_0"_s));
    QTRY_VERIFY(shown(u"macroReset"_s));
    QTRY_COMPARE(shown(u"macroDialogContent"_s)->property("shiftY").toReal(), 0.0);
    m_rig->click(shown(u"macroReset"_s));
    QTRY_VERIFY(shown(u"macroResetConfirm"_s));
    m_rig->click(shown(u"macroResetConfirm"_s));
    QTRY_VERIFY(!shown(u"macroAction_0"_s));
    m_rig->click(shown(u"macroExit"_s));
    QTRY_VERIFY(shown(u"macroDirectExit"_s));
    m_rig->click(shown(u"macroDirectExit"_s));
    QTRY_VERIFY(!shown(u"macroExit"_s));
    QCOMPARE(macros.macroList().first().actions.size(), 6);
    QVERIFY(m_rig->settle());
    m_rig.reset();
}

void KeyTabTest::recordingEditingAndReordering() {
    open();
    QQuickWindow* window = m_rig->window();
    MacroStore& macros = *session().macro();
    QVERIFY(macros.createMacro(u"Burst"_s));
    openPanelFrom(u"keyLabel_4"_s);
    m_rig->click(shown(u"keySettingsTab_3"_s));
    QTRY_VERIFY(shown(u"editMacro_0"_s));
    m_rig->click(macroRow(0));
    QTRY_COMPARE(held().value(4).function().type, quint8(112));
    QCOMPARE(held().value(4).function().code3, quint8(0));
    m_rig->click(shown(u"editMacro_0"_s));
    QTRY_VERIFY(shown(u"macroRecord"_s));
    QTRY_COMPARE(shown(u"macroDialogContent"_s)->property("shiftY").toReal(), 0.0);

    // The standard delay emptied: recorded delays are 0 and open with their fields.
    m_rig->click(shown(u"standardDelayValue"_s));
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Backspace);
    QTRY_COMPARE(shown(u"standardDelayValue"_s)->property("text").toString(), QString());

    // The secondary button over the list is recorded; the Pause key stops and is not recorded.
    m_rig->click(shown(u"macroRecord"_s));
    QTRY_VERIFY(shown(u"pauseKeyHint"_s));
    const QPoint overList = centre(u"macroRecord"_s) - QPoint(0, 120);
    QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, overList);
    QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, overList);
    QTest::keyClick(window, Qt::Key_Pause);
    QTRY_VERIFY(!shown(u"pauseKeyHint"_s));
    QTRY_VERIFY(shown(u"macroAction_2"_s));
    QVERIFY(!shown(u"macroAction_3"_s));
    QCOMPARE(shown(u"macroAction_0"_s)->property("kind").toInt(), int(MacroAction::MouseButton));
    QCOMPARE(actionCode(0), u"2"_s);
    QVERIFY(shown(u"macroDelayField_1"_s));

    // Resuming puts a delay before the first new event.
    m_rig->click(shown(u"macroRecord"_s));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, 48 + 8, 0, 0);
    QCoreApplication::sendEvent(window, &press);
    m_rig->click(shown(u"macroRecord"_s));
    QTRY_VERIFY(shown(u"macroAction_4"_s));
    QCOMPARE(actionCode(4), u"KeyB"_s);
    QCOMPARE(shown(u"macroAction_3"_s)->property("kind").toInt(), int(MacroAction::Delay));

    // A delay field left empty takes 50 ms.
    shown(u"macroDelayField_1"_s)->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(shown(u"macroAction_1"_s)->property("delay").toInt(), 50);

    // A drag from B onto the first item puts B first; the others move up by one.
    drag(u"macroAction_4"_s, u"macroAction_0"_s);
    QTRY_COMPARE(actionCode(0), u"KeyB"_s);
    QCOMPARE(actionCode(1), u"2"_s);
    drag(u"macroAction_2"_s, u"macroAction_2"_s);
    QCOMPARE(actionCode(0), u"KeyB"_s);

    // A mouse button inserted after the first item takes the button pressed over it.
    shown(u"macroAction_0"_s)->forceActiveFocus();
    m_rig->click(shown(u"macroInsertAfter_0"_s));
    QTRY_VERIFY(shown(u"macroInsertMouse"_s));
    m_rig->click(shown(u"macroInsertMouse"_s));
    QTRY_COMPARE(shown(u"macroAction_1"_s)->property("kind").toInt(), int(MacroAction::MouseButton));
    QCOMPARE(actionCode(1), QString());
    QTRY_VERIFY(shown(u"macroAction_1"_s)->hasActiveFocus());
    QTest::mouseClick(window, Qt::MiddleButton, Qt::NoModifier, centre(u"macroAction_1"_s));
    QTRY_COMPARE(actionCode(1), u"1"_s);

    // Another type, saved: the mouse holds the list's image and the button calls the macro as its new type.
    m_rig->click(shown(u"macroTypeButton_3"_s));
    m_rig->click(shown(u"macroSave"_s));
    QTRY_COMPARE(macros.macroList().first().type, 3);
    QTRY_COMPARE(held().value(4).function().code3, quint8(3));
    QCOMPARE(macros.macroList().first().actions.size(), 6);
    QVERIFY(m_rig->settle());
    QVERIFY(mouseHoldsTheMacros());
    storedAndHeldAgree();
    m_rig.reset();
}

void KeyTabTest::aSaveThatWouldNotFitIsRefusedAboveTheDialog() {
    open();
    QQuickWindow* window = m_rig->window();
    MacroStore& macros = *session().macro();
    QVERIFY(macros.createMacro(u"Spam"_s));
    QVERIFY(macros.changeMacroAction(0, pressesOfA(494)));
    const QList<MacroRecord> before = macros.macroList();
    const QList<SimulatedHidDevice*> devices = m_rig->bus().pluggedDevices();
    QList<QByteArray> memories;
    for (SimulatedHidDevice* device : devices)
        memories << device->mouse().macroMemory();
    openPanelFrom(u"keyLabel_4"_s);
    m_rig->click(shown(u"keySettingsTab_3"_s));
    QTRY_VERIFY(shown(u"editMacro_0"_s));
    m_rig->click(shown(u"editMacro_0"_s));
    QTRY_VERIFY(shown(u"macroRecord"_s));
    QTRY_COMPARE(shown(u"macroDialogContent"_s)->property("shiftY").toReal(), 0.0);

    m_rig->click(shown(u"macroRecord"_s));
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, Qt::Key_B, Qt::NoModifier, 48 + 8, 0, 0);
        QCoreApplication::sendEvent(window, &event);
    }
    m_rig->click(shown(u"macroRecord"_s));
    QTRY_COMPARE(shown(u"macroSpaceUsed"_s)->property("text").toString(), u"496 / 495"_s);
    m_rig->click(shown(u"macroSave"_s));

    // Told over the dialog, and closed there with the pointer; nothing stored, nothing sent.
    QTRY_VERIFY(shown(u"toastClose"_s));
    m_rig->click(shown(u"toastClose"_s));
    QTRY_VERIFY(!shown(u"toastClose"_s));
    QVERIFY(shown(u"macroSave"_s));
    QVERIFY(m_rig->settle());
    QCOMPARE(macros.macroList(), before);
    for (qsizetype i = 0; i < devices.size(); ++i)
        QCOMPARE(devices.at(i)->mouse().macroMemory(), memories.at(i));
    m_rig.reset();
}

QTEST_MAIN(KeyTabTest)
#include "keytabtest.moc"
