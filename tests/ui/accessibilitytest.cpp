#include "app/application.h"
#include "app/demo/democontrols.h"
#include "app/mainwindow.h"
#include "apprig.h"
#include "hid/hiddevicechooser.h"
#include "i18n/languageselection.h"
#include "sim/simulatedhidaccess.h"
#include "ui/controls/animemanager.h"
#include "ui/shell/router.h"
#include "ui/shell/toastmodel.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoro/QCoroTask>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

// Every accessible object below the interface, in the order the tree gives them.
void collect(QAccessibleInterface* parent, QList<QAccessibleInterface*>& into) {
    // Depth first, each child before its own children. The starting interface is not added itself
    // and must not be null, while a null child is skipped.
    for (int i = 0; i < parent->childCount(); ++i) {
        if (QAccessibleInterface* child = parent->child(i)) {
            into.append(child);
            collect(child, into);
        }
    }
}

// Offscreen there is no accessibility bridge, so controls learn that a screen reader runs only when told;
// those made since the last telling (delegates, the contents of pop-ups) are told here.
void tellControlsAScreenReaderRuns() {
    QAccessible::setActive(true);
}

} // namespace

// The screens as a screen reader and a keyboard reach them: every control found by its accessible role and
// name, operated by its accessible actions and by keys alone.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void homeScreenAndChooserByKeyboard();
    void detailFrameIsNamed();
    void tabsAndBackLinkByKeyboard();
    void tabsAndBackLinkByAccessibleActions();
    void languageMenuByKeyboard();
    void demoMenuByAccessibleActions_data();
    void demoMenuByAccessibleActions();
    void chooserRowsByAccessibleActions_data();
    void chooserRowsByAccessibleActions();
    void greyedChooserRowTakesNoAction();
    void dialogLeftByAccessibleActions_data();
    void dialogLeftByAccessibleActions();
    void toastClosedByAccessibleAction();
    void macroEditorByAccessibleActions();

private:
    QQuickWindow* window() const { return m_rig->window(); }
    QQuickItem* item(const QString& name) const { return m_rig->item(name); }
    // The first visible accessible object with the role and name.
    QAccessibleInterface* accessible(QAccessible::Role role, const QString& name) const;
    QString focusedName() const;
    // Runs the accessible action on the control; false when the control or the action is not there.
    static bool act(QAccessibleInterface* control, const QString& action);
    void openChooser();
    void openDetail();
    void key(Qt::Key key) const { QTest::keyClick(window(), key); }

    // Null until init has run and again after cleanup; window() and item() use it unchecked, so
    // they may be called only in between.
    std::unique_ptr<AppRig> m_rig;
};

void AccessibilityTest::init() {
    // The chooser's rows grant only what is not granted yet.
    const bool emptyBus = QTest::currentTestFunction() == QByteArrayView("chooserRowsByAccessibleActions");
    // currentTestFunction gives the function's name without the data row, so both rows of that
    // test start on the empty bus. The name is compared as text and has to change along with the
    // function's.
    m_rig = std::make_unique<AppRig>(AppRig::Menu::Demo, emptyBus ? AppRig::Bus::Empty : AppRig::Bus::Demo);
    QVERIFY(m_rig->started());
    // Controls are looked up by their English names, so the language is fixed here whatever the
    // system's locale is.
    m_rig->app().languageSelection()->changeLanguage(QStringLiteral("en_US"));
    // Items get active focus only in an active window, and the keyboard tests read that focus.
    window()->requestActivate();
}

void AccessibilityTest::cleanup() {
    // Has to come before the reset, so that work still under way ends before the objects it uses
    // are destroyed.
    QVERIFY(m_rig->settle());
    m_rig.reset();
}

QAccessibleInterface* AccessibilityTest::accessible(QAccessible::Role role, const QString& name) const {
    // The tree is walked anew for each lookup, so delegates and pop-up contents made since the
    // last one are found too.
    tellControlsAScreenReaderRuns();
    QList<QAccessibleInterface*> all;
    collect(QAccessible::queryAccessibleInterface(window()), all);
    for (QAccessibleInterface* candidate : all) {
        // Role and name must match exactly. The first match in tree order wins, so of two visible
        // controls with the same role and name the later one is never returned.
        if (candidate->role() == role && candidate->text(QAccessible::Name) == name &&
            !candidate->state().invisible)
            return candidate;
    }
    // Null means not there at this moment, which lets callers wait for a control to come or go by
    // repeating the lookup in QTRY_VERIFY.
    return nullptr;
}

QString AccessibilityTest::focusedName() const {
    tellControlsAScreenReaderRuns();
    QQuickItem* focused = window()->activeFocusItem();
    // Gives an empty name both when nothing has focus and when the focused item has no accessible
    // interface, so a comparison fails with a readable text.
    QAccessibleInterface* iface = focused ? QAccessible::queryAccessibleInterface(focused) : nullptr;
    return iface ? iface->text(QAccessible::Name) : QString();
}

bool AccessibilityTest::act(QAccessibleInterface* control, const QString& action) {
    // A null control is accepted, so a lookup's result can be passed straight in.
    if (!control || !control->actionInterface() ||
        !control->actionInterface()->actionNames().contains(action))
        return false;
    control->actionInterface()->doAction(action);
    // True says only that the control offers the action, not that anything changed: a disabled
    // Confirm gives true as well. Callers have to check the effect themselves.
    return true;
}

void AccessibilityTest::openChooser() {
    // A failed check in a helper leaves only the helper: the test is marked as failed, but its
    // caller runs on.
    QVERIFY(act(accessible(QAccessible::Button, QStringLiteral("Add new device")),
                QAccessibleActionInterface::pressAction()));
    // Confirm belongs to the dialog, so its presence is the sign that the chooser is open.
    QTRY_VERIFY(accessible(QAccessible::Button, QStringLiteral("Confirm")));
}

void AccessibilityTest::openDetail() {
    // The query names the product to show; route() later gives the path alone, as the comparisons
    // with /detail rely on.
    m_rig->app().router()->navigate(QStringLiteral("/detail?productName=KRV512QX"));
    // The frame is drawn once the mouse is connected, and its parts then spring into place.
    QTRY_VERIFY(item(QStringLiteral("tab_mousekey")) && item(QStringLiteral("tab_mousekey"))->isVisible());
    // The manager that moves the page's parts is the engine's own QML singleton, so it is fetched
    // from there; a new one would know no elements.
    auto* animations =
        m_rig->app().engine()->singletonInstance<AnimeManager*>(qmlTypeId("Krv512qx", 1, 0, "AnimeManager"));
    QVERIFY(animations);
    // Elements are listed from the moment they are added, so this waits for the entrances to have
    // begun, not to have ended.
    QTRY_VERIFY(!animations->availableElements().isEmpty());
}

void AccessibilityTest::homeScreenAndChooserByKeyboard() {
    // Waits until both devices of the demo bus are counted; the checks that follow can then be
    // made at once.
    QTRY_VERIFY(accessible(QAccessible::StaticText, QStringLiteral("Found 2 devices")));
    QVERIFY(accessible(QAccessible::Button, QStringLiteral("Add new device")));
    QVERIFY(accessible(QAccessible::ButtonMenu, QStringLiteral("English")));
    QVERIFY(accessible(QAccessible::Button, QStringLiteral("KRV512QX")));
    QVERIFY(accessible(QAccessible::Button, QStringLiteral("USB DONGLE")));

    // Reading order: the language at the top, the add button, the cards, the demo's menu; then round again.
    QStringList order;
    // Six presses for five stops: the sixth must land on English again, so a stop too many or too
    // few shows up in the order.
    for (int i = 0; i < 6; ++i) {
        key(Qt::Key_Tab);
        order << focusedName();
    }
    QCOMPARE(order, (QStringList{QStringLiteral("English"), QStringLiteral("Add new device"),
                                 QStringLiteral("KRV512QX"), QStringLiteral("USB DONGLE"),
                                 QStringLiteral("Demo"), QStringLiteral("English")}));

    // The add button's press asks for a grant through the chooser, which Escape closes.
    const QString cableRow = QStringLiteral("KRV512QX  (a8a4:5120)");
    accessible(QAccessible::Button, QStringLiteral("Add new device"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(accessible(QAccessible::CheckBox, cableRow));
    key(Qt::Key_Escape);
    QTRY_VERIFY(!accessible(QAccessible::CheckBox, cableRow));

    // Enter on a card opens its device.
    for (int i = 0; i < 8 && focusedName() != u"USB DONGLE"; ++i)
        key(Qt::Key_Tab);
    // The loop gives up after eight presses, more than one round of the five stops, so this check
    // tells a card that was reached from a search that ran out.
    QCOMPARE(focusedName(), QStringLiteral("USB DONGLE"));
    key(Qt::Key_Return);
    QTRY_COMPARE(m_rig->app().router()->route(), QStringLiteral("/detail"));
}

void AccessibilityTest::detailFrameIsNamed() {
    openDetail();
    QTRY_VERIFY(accessible(QAccessible::StaticText, QStringLiteral("80%")));
    QVERIFY(accessible(QAccessible::Link, QStringLiteral("My device")));
    QVERIFY(accessible(QAccessible::StaticText, QStringLiteral("KRV512QX")));
    QVERIFY(accessible(QAccessible::StaticText, QStringLiteral("Wired")));

    // The tab list carries the product's name, which a static text and, on the home screen, a
    // button carry too; the role tells them apart.
    QAccessibleInterface* tabs = accessible(QAccessible::PageTabList, QStringLiteral("KRV512QX"));
    QVERIFY(tabs);
    QStringList names;
    for (int i = 0; i < tabs->childCount(); ++i) {
        QAccessibleInterface* tab = tabs->child(i);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QVERIFY(tab->state().selectable);
        // Expects true for the first tab and false for the others, so exactly one is selected on
        // arrival. The cast is there because the state's members are bit-fields, while QCOMPARE
        // wants the same type on both sides.
        QCOMPARE(bool(tab->state().selected), i == 0);
        names << tab->text(QAccessible::Name);
    }
    QCOMPARE(names, (QStringList{QStringLiteral("Key remapping"), QStringLiteral("DPI"),
                                 QStringLiteral("Performance"), QStringLiteral("Others")}));
}

void AccessibilityTest::tabsAndBackLinkByKeyboard() {
    openDetail();
    // Reading order: the way back, the profile panel in the left column, then the tabs.
    const QStringList expected{QStringLiteral("My device"),
                               QStringLiteral("Create"),
                               QStringLiteral("Import"),
                               QStringLiteral("Onboard configuration"),
                               QStringLiteral("More Onboard configuration"),
                               QStringLiteral("Key remapping"),
                               QStringLiteral("DPI"),
                               QStringLiteral("Performance"),
                               QStringLiteral("Others")};
    QStringList order;
    // One Tab for each expected name, nine in all, which leaves the focus on Others.
    for (int i = 0; i < expected.size(); ++i) {
        key(Qt::Key_Tab);
        order << focusedName();
    }
    QCOMPARE(order, expected);
    // One step back from Others is Performance. Space selects it, and the model then holds that
    // tab's key, mouseconfig, not its label.
    key(Qt::Key_Backtab);
    key(Qt::Key_Space);
    QTRY_COMPARE(
        item(QStringLiteral("detailPage"))->property("model").value<QObject*>()->property("selectedTab"),
        QVariant(QStringLiteral("mouseconfig")));
    QVERIFY(accessible(QAccessible::PageTab, QStringLiteral("Performance"))->state().selected);

    // Performance is the eighth stop, so seven steps back reach the first, My device.
    for (int i = 0; i < 7; ++i)
        key(Qt::Key_Backtab);
    QCOMPARE(focusedName(), QStringLiteral("My device"));
    key(Qt::Key_Return);
    QTRY_COMPARE(m_rig->app().router()->route(), QStringLiteral("/"));
}

void AccessibilityTest::tabsAndBackLinkByAccessibleActions() {
    openDetail();
    QAccessibleInterface* others = accessible(QAccessible::PageTab, QStringLiteral("Others"));
    // Both parts are checked first, as doAction is called here directly and not through act().
    QVERIFY(others && others->actionInterface());
    others->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(
        item(QStringLiteral("detailPage"))->property("model").value<QObject*>()->property("selectedTab"),
        QVariant(QStringLiteral("mousesetting")));

    QAccessibleInterface* back = accessible(QAccessible::Link, QStringLiteral("My device"));
    QVERIFY(back && back->actionInterface());
    // The leave needs the event loop to move, so the route is compared once right after the press
    // and waited for only afterwards.
    back->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The frame springs away first; the home screen replaces it once that is done.
    QCOMPARE(m_rig->app().router()->route(), QStringLiteral("/detail"));
    QTRY_COMPARE(m_rig->app().router()->route(), QStringLiteral("/"));
}

void AccessibilityTest::languageMenuByKeyboard() {
    QQuickItem* button = item(QStringLiteral("languageButton"));
    QVERIFY(button);
    QVERIFY(accessible(QAccessible::ButtonMenu, QStringLiteral("English")));
    // Focus is set directly, so the keys below reach the button without counting Tab stops.
    button->forceActiveFocus(Qt::TabFocusReason);

    // Escape closes the list and changes nothing.
    key(Qt::Key_Space);
    QTRY_COMPARE(focusedName(), QStringLiteral("English"));
    key(Qt::Key_Escape);
    QTRY_VERIFY(button->hasActiveFocus());
    QCOMPARE(m_rig->app().languageSelection()->lang(), QStringLiteral("en_US"));

    // The list starts at the language in use; the other is one step up.
    key(Qt::Key_Down);
    QTRY_COMPARE(focusedName(), QStringLiteral("English"));
    key(Qt::Key_Up);
    QCOMPARE(focusedName(), QStringLiteral("简体中文"));
    key(Qt::Key_Return);
    QTRY_COMPARE(m_rig->app().languageSelection()->lang(), QStringLiteral("zh_CN"));
    // Closing the list has to hand the focus back, or a keyboard user would lose the place on the
    // page.
    QTRY_VERIFY(button->hasActiveFocus());
    // The button is named after the language in use, so its own accessible name changes with the
    // choice.
    QVERIFY(accessible(QAccessible::ButtonMenu, QStringLiteral("简体中文")));
}

void AccessibilityTest::demoMenuByAccessibleActions_data() {
    QTest::addColumn<QString>("language");
    // The menu's button, its two switches and its last button.
    QTest::addColumn<QStringList>("names");
    // The order matters: the test takes the names by index, 0 and 3 as buttons, 1 and 2 as check
    // boxes.
    QTest::newRow("en_US") << QStringLiteral("en_US")
                           << QStringList{QStringLiteral("Demo"), QStringLiteral("Cabled mouse plugged in"),
                                          QStringLiteral("Receiver plugged in"),
                                          QStringLiteral("Press the mouse's DPI button")};
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN")
                           << QStringList{QStringLiteral("演示"), QStringLiteral("有线鼠标已插入"),
                                          QStringLiteral("接收器已插入"),
                                          QStringLiteral("按下鼠标的 DPI 键")};
}

void AccessibilityTest::demoMenuByAccessibleActions() {
    QFETCH(QString, language);
    QFETCH(QStringList, names);
    // Replaces the English set by init before the first lookup, so every name below is in the
    // row's language.
    m_rig->app().languageSelection()->changeLanguage(language);
    QVERIFY(act(accessible(QAccessible::Button, names.at(0)), QAccessibleActionInterface::pressAction()));
    // The menu's last button stands for the open menu; once it is there, the switches can be
    // looked up without waiting.
    QTRY_VERIFY(accessible(QAccessible::Button, names.at(3)));
    QVERIFY(accessible(QAccessible::CheckBox, names.at(2)));

    QAccessibleInterface* cable = accessible(QAccessible::CheckBox, names.at(1));
    // The demo bus starts with the cabled mouse plugged in, so the first toggle unplugs it and the
    // second plugs it in again.
    QVERIFY(cable && cable->state().checked);
    QVERIFY(act(cable, QAccessibleActionInterface::toggleAction()));
    QTRY_VERIFY(!m_rig->demo().cablePlugged());
    // The same interface serves for both toggles, since state() is asked anew at each call. The
    // demo's own state is checked first, then that the switch shows it.
    QTRY_VERIFY(!cable->state().checked);
    QVERIFY(act(cable, QAccessibleActionInterface::toggleAction()));
    QTRY_VERIFY(m_rig->demo().cablePlugged());
    QTRY_VERIFY(cable->state().checked);
}

void AccessibilityTest::chooserRowsByAccessibleActions_data() {
    QTest::addColumn<QString>("action");
    // A check box offers both actions, and an assistive tool may use either, so the same steps run
    // once with each.
    QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
    QTest::newRow("press") << QAccessibleActionInterface::pressAction();
}

// On a bus whose mouse is plugged in but not granted yet.
void AccessibilityTest::chooserRowsByAccessibleActions() {
    QFETCH(QString, action);
    m_rig->bus().plug(VirtualMouse::Connection::Cable);
    // Only granted devices are counted, so plugging the mouse in leaves the count at 0.
    QTRY_VERIFY(accessible(QAccessible::StaticText, QStringLiteral("Found 0 devices")));
    openChooser();

    // Nothing chosen yet: Confirm takes no press. Qt 6.4 does not tell an assistive tool that a control is
    // disabled, so the item says it.
    const QString row = QStringLiteral("KRV512QX  (a8a4:5120)");
    QAccessibleInterface* confirm = accessible(QAccessible::Button, QStringLiteral("Confirm"));
    QVERIFY(!item(QStringLiteral("dialogConfirm"))->isEnabled());
    QVERIFY(act(confirm, QAccessibleActionInterface::pressAction()));
    // The row is still there, so the press on the disabled Confirm has not closed the chooser.
    QVERIFY(accessible(QAccessible::CheckBox, row));

    // A row flips back and forth as a click flips it, and Confirm follows.
    QAccessibleInterface* candidate = accessible(QAccessible::CheckBox, row);
    // Chosen, dropped and chosen again: the odd number of flips leaves the row chosen for the
    // Confirm that follows.
    for (const bool chosen : {true, false, true}) {
        QVERIFY(act(candidate, action));
        QTRY_COMPARE(bool(candidate->state().checked), chosen);
        // Compared without waiting: once the row shows its new state, Confirm must already have
        // followed.
        QCOMPARE(item(QStringLiteral("dialogConfirm"))->isEnabled(), chosen);
    }

    // The interface found before the row was chosen still serves, as the dialog has stayed open
    // since. Now that Confirm is enabled, the same press closes the chooser and grants the mouse.
    QVERIFY(act(confirm, QAccessibleActionInterface::pressAction()));
    QTRY_VERIFY(!accessible(QAccessible::CheckBox, row));
    QTRY_VERIFY(accessible(QAccessible::Button, QStringLiteral("KRV512QX")));
    // The count goes from 0 to 1; the text has no form of its own for a single device.
    QVERIFY(accessible(QAccessible::StaticText, QStringLiteral("Found 1 devices")));
}

// A row this user may not open takes no action, as it takes no click.
void AccessibilityTest::greyedChooserRowTakesNoAction() {
    // The false marks the device as one this user may not open, which the row's text tells as no
    // access.
    const QList<HidDeviceChooser::Candidate> offered{{m_rig->bus().pluggedDevices().at(0), false}};
    // The task is dropped on purpose: the coroutine runs at once up to its first suspension and
    // then waits for the dialog while the test goes on. Chooser and candidates are parameters, not
    // captures, because the coroutine's frame keeps its parameters, while the lambda object is
    // gone at the end of this statement.
    [](HidDeviceChooser* chooser, QList<HidDeviceChooser::Candidate> candidates) -> QCoro::Task<void> {
        co_await chooser->choose(std::move(candidates));
    }(m_rig->bus().chooser(), offered);
    const QString row = QStringLiteral("KRV512QX  (a8a4:5120)  no access");
    QTRY_VERIFY(accessible(QAccessible::CheckBox, row));
    QAccessibleInterface* candidate = accessible(QAccessible::CheckBox, row);
    for (const QString& action :
         {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
        // The action must be on offer, or the two checks after it would hold without anything
        // having been tried.
        QVERIFY2(act(candidate, action), qPrintable(action));
        QVERIFY2(!candidate->state().checked, qPrintable(action));
        QVERIFY2(!item(QStringLiteral("dialogConfirm"))->isEnabled(), qPrintable(action));
    }
    // Cancel ends the choice, so the coroutine is not left waiting when cleanup drops the rig.
    QVERIFY(act(accessible(QAccessible::Button, QStringLiteral("Cancel")),
                QAccessibleActionInterface::pressAction()));
    QTRY_VERIFY(!accessible(QAccessible::CheckBox, row));
}

void AccessibilityTest::dialogLeftByAccessibleActions_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("cancel") << QStringLiteral("Cancel");
    QTest::newRow("close") << QStringLiteral("Close");
}

void AccessibilityTest::dialogLeftByAccessibleActions() {
    QFETCH(QString, control);
    // The page's model is reached as a plain QObject and read by property name, so the test needs
    // no view model type.
    auto* home = item(QStringLiteral("homePage"))->property("model").value<QObject*>();
    QVERIFY(home);
    openChooser();
    // The page is busy as long as its request is open, so busy falling back to false below shows
    // that the request has ended.
    QVERIFY(home->property("busy").toBool());
    QVERIFY(act(accessible(QAccessible::Button, control), QAccessibleActionInterface::pressAction()));
    // The request ends unanswered, and the add button asks again.
    QTRY_VERIFY(!accessible(QAccessible::Button, QStringLiteral("Confirm")));
    QTRY_VERIFY(!home->property("busy").toBool());
    QVERIFY(accessible(QAccessible::StaticText, QStringLiteral("Found 2 devices")));
    // The second chooser stays open at the end; cleanup takes it down with the rig.
    openChooser();
}

void AccessibilityTest::toastClosedByAccessibleAction() {
    auto* toasts = ToastModel::of(m_rig->app().engine());
    QVERIFY(toasts);
    ToastDescription description;
    // The title is a text key; what the screen reader gets is its translation, Save successful.
    description.title = QStringLiteral("saveSuccess");
    // The long duration keeps the toast from running out while the test is still looking for its
    // button.
    description.duration = ToastDescription::Duration::Long;
    toasts->show(description);
    QTRY_VERIFY(accessible(QAccessible::AlertMessage, QStringLiteral("Save successful")));
    QVERIFY(act(accessible(QAccessible::Button, QStringLiteral("Close")),
                QAccessibleActionInterface::pressAction()));
    // At once, not when its time runs out.
    QCOMPARE(toasts->count(), 0);
}

void AccessibilityTest::macroEditorByAccessibleActions() {
    openDetail();
    const auto press = [this](QAccessible::Role role, const QString& name) {
        QAccessibleInterface* control = nullptr;
        if (!QTest::qWaitFor([&] { return (control = accessible(role, name)) != nullptr; }))
            return false;
        return act(control, QAccessibleActionInterface::pressAction());
    };
    QVERIFY(press(QAccessible::Button, QStringLiteral("Middle button")));
    QVERIFY(press(QAccessible::PageTab, QStringLiteral("Macro")));
    QVERIFY(press(QAccessible::Button, QStringLiteral("Create macro")));
    QTRY_VERIFY(accessible(QAccessible::Button, QStringLiteral("Exit Macro")));
    // The name is typed and taken with Return, as a screen reader's user does.
    QTRY_VERIFY(window()->activeFocusItem() &&
                window()->activeFocusItem()->objectName() == QStringLiteral("profileNameField"));
    for (const QChar typed : QStringLiteral("Jump"))
        QTest::sendKeyEvent(QTest::Click, window(), Qt::Key_unknown, typed, Qt::NoModifier);
    key(Qt::Key_Return);
    QVERIFY(press(QAccessible::Button, QStringLiteral("Repeatedly loop")));

    // Recording starts and ends with the record button's press action, so neither needs the pointer.
    QVERIFY(press(QAccessible::Button, QStringLiteral("Record")));
    QKeyEvent keyA(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 30 + 8, 0, 0);
    QCoreApplication::sendEvent(window(), &keyA);
    QVERIFY(press(QAccessible::Button, QStringLiteral("Pause")));
    QTRY_VERIFY(accessible(QAccessible::ListItem, QStringLiteral("A ↓")));
    QVERIFY(accessible(QAccessible::Button, QStringLiteral("Resume")));

    // Everything the editor offers to act on says what it is.
    tellControlsAScreenReaderRuns();
    QList<QAccessibleInterface*> all;
    collect(QAccessible::queryAccessibleInterface(window()), all);
    const QList<QAccessible::Role> actedOn{QAccessible::Button,       QAccessible::CheckBox,
                                           QAccessible::EditableText, QAccessible::ListItem,
                                           QAccessible::PageTab,      QAccessible::ButtonMenu};
    for (QAccessibleInterface* control : all) {
        if (actedOn.contains(control->role()) && !control->state().invisible)
            QVERIFY2(!control->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(QStringLiteral("a nameless control of role %1").arg(int(control->role()))));
    }

    // An item's own controls come with the keyboard's focus on it, named, and its cross removes it.
    QVERIFY(!accessible(QAccessible::Button, QStringLiteral("Delete")));
    for (int stop = 0; stop < 40 && focusedName() != QStringLiteral("A ↓"); ++stop)
        key(Qt::Key_Tab);
    QCOMPARE(focusedName(), QStringLiteral("A ↓"));
    QVERIFY(accessible(QAccessible::ButtonMenu, QStringLiteral("Insert before")));
    QVERIFY(accessible(QAccessible::ButtonMenu, QStringLiteral("Insert after")));
    QVERIFY(press(QAccessible::Button, QStringLiteral("Delete")));
    QTRY_VERIFY(!accessible(QAccessible::ListItem, QStringLiteral("A ↓")));
    QVERIFY(accessible(QAccessible::Button, QStringLiteral("Record")));
}

// The class with Q_OBJECT lives in a source file, so its moc output has to be included below.
QTEST_MAIN(AccessibilityTest)
#include "accessibilitytest.moc"
