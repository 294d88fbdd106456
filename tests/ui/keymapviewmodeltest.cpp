/*
 * Checks the map of mouse buttons: how labels are named, how a button is selected, and how a drop,
 * a restore or a reset travels from the view model to the session, the stored profile and the
 * mouse. Tests that need a screen build their own KeyMapRig and connect it before touching the
 * map, so no state passes between them. Writes to the mouse finish later than the call that starts
 * them, so the tests wait on a toast, a label or the held function before comparing the rest.
 */
#include "ui/detail/keys/keymapviewmodel.h"

#include "keymaprig.h"
#include "session/device/devicesession.h"
#include "session/profilestore.h"
#include "ui/detail/keys/buttonlabelmodel.h"
#include "ui/shell/toastmodel.h"

#include <QCoro/QCoroTask>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The last member of the assignment stays empty, so the label and toast expected after a drop have
// to come from the function and the key name alone.
QByteArray payload(const ButtonFunction& function, const QString& keyName) {
    return ButtonAssignment{function, keyName, {}}.toDragPayload();
}

const ButtonFunction Copy{16, 1, 6, 0}; // Ctrl + C

} // namespace

class KeyMapViewModelTest : public QObject {
    Q_OBJECT

private slots:
    void labelsFollowTheLayoutTheButtonsAndTheLanguage();
    void selection();
    // Qt Test calls this before drops() and runs that test once for each row; the pairing rests on
    // the _data suffix.
    void drops_data();
    void drops();
    void restoringOneAndAll();
    void aWriteTheMouseDoesNotTakeIsUndone();
    void withoutTheMouseAnAssignmentIsKept();
    void labelsOfTheAlternativeLayout();
};

void KeyMapViewModelTest::labelsFollowTheLayoutTheButtonsAndTheLanguage() {
    KeyMapRig t;
    QVERIFY(t.screen.connect());
    QVERIFY(t.map().hasKeys());
    QCOMPARE(t.map().labels()->rowCount(), t.session().layout().keysLayout().size());
    QCOMPARE(t.label(0, ButtonLabelModel::NameRole).toString(), u"Left button"_s);
    // Row 0 is anchored by its right edge, so its x has to be the layout's keyRight; row 1 is the
    // counterexample.
    QVERIFY(t.label(0, ButtonLabelModel::AnchoredRightRole).toBool());
    QCOMPARE(t.label(0, ButtonLabelModel::KeyXRole).toDouble(),
             t.session().layout().keysLayout().at(0).keyRight.value());
    QVERIFY(!t.label(1, ButtonLabelModel::AnchoredRightRole).toBool());
    QVERIFY(t.map().allAtDefault());
    for (int row = 0; row < t.map().labels()->rowCount(); ++row) {
        QVERIFY(t.label(row, ButtonLabelModel::AtDefaultRole).toBool());
        QVERIFY(t.label(row, ButtonLabelModel::LabelledRole).toBool());
    }

    // A macro's name shows as it is; other names follow the language.
    QList<MouseKey> keys = t.session().shown().keys();
    // The list is a copy, so nothing changes on screen until show() gets it. Both buttons carry
    // the same name, and only the function type 112 makes row 4 a macro.
    keys[3].keyName = u"rightButton"_s;
    keys[4].keyName = u"rightButton"_s;
    keys[4].setFunction({112, 0, 0, 1});
    t.session().shown().show(keys);
    QCOMPARE(t.label(3, ButtonLabelModel::NameRole).toString(), u"Right button"_s);
    QCOMPARE(t.label(4, ButtonLabelModel::NameRole).toString(), u"rightButton"_s);
    QVERIFY(!t.map().allAtDefault());
    // No show() follows, so the labels have to refresh themselves when the language changes.
    t.rig.language.changeLanguage(u"zh_CN"_s);
    QCOMPARE(t.label(3, ButtonLabelModel::NameRole).toString(), u"右键"_s);
    QCOMPARE(t.label(4, ButtonLabelModel::NameRole).toString(), u"rightButton"_s);

    // A button without a name (a profile file may carry one) is named from its function.
    keys[3].keyName = u" "_s;
    // A single space counts as no name. The code 104 is 6 × 16 + 8, hence the 0x68 in the label,
    // and the words around it follow the language set above.
    keys[3].setFunction({16, 0, 104, 0});
    t.session().shown().show(keys);
    QCOMPARE(t.label(3, ButtonLabelModel::NameRole).toString(), u"按键 0x68"_s);
}

void KeyMapViewModelTest::selection() {
    KeyMapRig t;
    QVERIFY(t.screen.connect());
    t.map().select(2);
    QCOMPARE(t.map().selected(), 2);
    QVERIFY(t.label(2, ButtonLabelModel::SelectedRole).toBool());
    // A row outside the list leaves the selection alone. Even -1 does not clear it, although
    // selected() gives -1 after a restore.
    t.map().select(99);
    t.map().select(-1);
    QCOMPARE(t.map().selected(), 2);
}

void KeyMapViewModelTest::drops_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("shown"); // the label afterwards; empty: unchanged

    QTest::newRow("the left button is never reassigned")
        << 0 << payload(Copy, u"Ctrl + C"_s) << u"Left button modification not allowed"_s << QString();
    QTest::newRow("a keyboard shortcut")
        << 3 << payload(Copy, u"Ctrl + C"_s) << u"Have set：Ctrl + C"_s << u"Ctrl + C"_s;
    // The System entry's translated name travels in the payload and stays in that language.
    QTest::newRow("a system function named in English")
        << 1 << payload({32, 1, 0, 0}, u"Left button"_s) << u"Have set：Left button"_s << u"Left button"_s;
    QTest::newRow("an instruction stored as its key")
        << 2 << payload({240, 1, 2, 0}, u"dpiSwitch"_s) << u"Have set：DPI switch"_s << u"DPI switch"_s;
    // The same name as in the row before, but type 112 marks a macro, so the name is not looked up
    // and stays "dpiSwitch".
    QTest::newRow("a macro keeps its name")
        << 4 << payload({112, 0, 0, 1}, u"dpiSwitch"_s) << u"Have set：dpiSwitch"_s << u"dpiSwitch"_s;
    QTest::newRow("another program's drop") << 3 << QByteArray("text/plain hello") << QString() << QString();
}

void KeyMapViewModelTest::drops() {
    QFETCH(int, index);
    QFETCH(QByteArray, payload);
    QFETCH(QString, toast);
    QFETCH(QString, shown);
    KeyMapRig t;
    QVERIFY(t.screen.connect());
    QVERIFY(t.rig.settle());
    t.map().select(2);
    // Taken once the rig has settled, so a refused drop can be compared with a state that no
    // longer moves.
    const QList<MouseKey> before = t.session().shown().keys();

    t.map().drop(index, QString::fromUtf8(payload));
    // Refused and foreign drops are checked without waiting: the refusal is told before drop()
    // returns, and foreign bytes give no toast, which told() reports as an empty string.
    if (shown.isEmpty()) {
        QCOMPARE(t.told(), toast);
        QCOMPARE(t.session().shown().keys(), before);
        QCOMPARE(t.screen.currentProfile().mouseKeys, before);
        return;
    }
    // An accepted drop is told only when its work is done, so the label, the profile and the mouse
    // need no wait of their own after the toast.
    QTRY_VERIFY(t.toasts.count() > 0);
    QCOMPARE(t.told(), toast);
    QCOMPARE(t.label(index, ButtonLabelModel::NameRole).toString(), shown);
    const ButtonFunction function = t.session().shown().keys().at(index).function();
    QCOMPARE(t.screen.currentProfile().mouseKeys, t.session().shown().keys());
    QCOMPARE(t.held(index), function);
    // A drop on another button leaves the selection as it was.
    QCOMPARE(t.map().selected(), 2);
}

void KeyMapViewModelTest::restoringOneAndAll() {
    KeyMapRig t;
    QVERIFY(t.screen.connect());
    // The second drop starts without waiting for the first.
    for (const int index : {3, 4})
        t.map().drop(index, QString::fromUtf8(payload(Copy, u"Ctrl + C"_s)));
    QTRY_VERIFY(!t.label(4, ButtonLabelModel::AtDefaultRole).toBool());
    QTRY_COMPARE(t.held(4), Copy);
    t.map().select(3);

    t.map().restoreDefault(3);
    // The selection goes at once, while the label and the mouse follow later.
    QCOMPARE(t.map().selected(), -1);
    QTRY_VERIFY(t.label(3, ButtonLabelModel::AtDefaultRole).toBool());
    QCOMPARE(t.label(3, ButtonLabelModel::NameRole).toString(), u"Backward"_s);
    // Button 4 still has Ctrl + C, so restoring one button must not report the whole map as
    // default.
    QVERIFY(!t.map().allAtDefault());
    QTRY_COMPARE(t.held(3), t.screen.currentProfile().mouseKeys.at(3).function());

    // Selected again so that resetAll() is seen to clear the selection too.
    t.map().select(4);
    t.map().resetAll();
    QCOMPARE(t.map().selected(), -1);
    QTRY_VERIFY(t.map().allAtDefault());
    QTRY_COMPARE(t.screen.currentProfile().mouseKeys, t.session().shown().keys());
    QCOMPARE(t.held(4), t.session().shown().keys().at(4).function());
}

void KeyMapViewModelTest::aWriteTheMouseDoesNotTakeIsUndone() {
    KeyMapRig t;
    QVERIFY(t.screen.connect());
    QVERIFY(t.rig.settle());
    const QList<MouseKey> before = t.session().shown().keys();
    // Silenced only after settling, so the drop's write is the one that gets no answer.
    t.screen.device->setSilent(true);
    t.map().drop(3, QString::fromUtf8(payload(Copy, u"Ctrl + C"_s)));
    QTRY_VERIFY(t.toasts.count() > 0);
    QCOMPARE(t.told(), u"keySetting"_s);
    // The undo comes before the toast, so both the shown and the stored buttons are already back.
    QCOMPARE(t.session().shown().keys(), before);
    QCOMPARE(t.screen.currentProfile().mouseKeys, before);
    QCOMPARE(t.label(3, ButtonLabelModel::NameRole).toString(), u"Backward"_s);
}

// Having no mouse is not a failed write: the drop succeeds, is told as usual and stays in the
// session and the profile.
void KeyMapViewModelTest::withoutTheMouseAnAssignmentIsKept() {
    KeyMapRig t;
    QVERIFY(t.screen.connect());
    QVERIFY(t.rig.settle());
    t.session().disconnectMouse();
    t.map().drop(3, QString::fromUtf8(payload(Copy, u"Ctrl + C"_s)));
    QTRY_VERIFY(t.toasts.count() > 0);
    QCOMPARE(t.told(), u"Have set：Ctrl + C"_s);
    QCOMPARE(t.session().shown().keys().at(3).function(), Copy);
    QCOMPARE(t.screen.currentProfile().mouseKeys.at(3).function(), Copy);
}

void KeyMapViewModelTest::labelsOfTheAlternativeLayout() {
    for (int index = 0; index < 10; ++index) {
        QVERIFY(ButtonLabelModel::hasLabel(KeyPanelLayout::Standard, index));
        // The Standard layout labels all ten indexes; the Alternative one leaves out 6 and 7.
        QCOMPARE(ButtonLabelModel::hasLabel(KeyPanelLayout::Alternative, index), index != 6 && index != 7);
    }
}

QTEST_MAIN(KeyMapViewModelTest)
#include "keymapviewmodeltest.moc"
