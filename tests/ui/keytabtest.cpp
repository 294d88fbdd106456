#include "app/application.h"
#include "apprig.h"
#include "heldconfiguration.h"
#include "session/devicesession.h"
#include "session/profilestore.h"
#include "session/rules/buttonassignment.h"
#include "sim/simulatedhidaccess.h"
#include "ui/detailviewmodel.h"
#include "ui/keymapviewmodel.h"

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

private:
    QQuickItem* item(const QString& name) const { return m_rig->item(name); }
    DetailViewModel* detail() const { return m_rig->detail(); }
    DeviceSession& session() const { return *detail()->session(); }
    QList<MouseKey> held() const {
        const auto keys = QCoro::waitFor(session().connectedMouse()->getMouseKeys());
        return keys.value_or(QList<MouseKey>{});
    }
    // The tab's own dialog: the tab is made by a loader in a repeater's delegate, so it is found through
    // the loader.
    QObject* resetDialog() const {
        const auto* tab = item(u"content_mousekey"_s)->property("item").value<QObject*>();
        return tab->findChild<QObject*>(u"resetButtonsDialog"_s);
    }
    bool resetDialogOpen() const { return resetDialog()->property("opened").toBool(); }

    std::unique_ptr<AppRig> m_rig;
};

void KeyTabTest::chooseRestoreAndResetAll() {
    m_rig = std::make_unique<AppRig>();
    QVERIFY(m_rig->started());
    QVERIFY(m_rig->openDetailInEnglish(u"KRV512QX"_s));
    QQuickWindow* window = m_rig->window();
    QTRY_VERIFY(item(u"keyLabel_4"_s) && item(u"keyLabel_4"_s)->isVisible());
    QTRY_COMPARE(item(u"keyMapArea"_s)->scale(), 1.0);
    QVERIFY(!item(u"resetAllButtons"_s)->isEnabled());

    // Chosen by a click, then from the keyboard.
    m_rig->click(item(u"keyLabel_2"_s));
    QTRY_COMPARE(session().selKeyIndex(), 2);
    item(u"keyLabel_3"_s)->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(session().selKeyIndex(), 3);

    // Two buttons given another function, as the settings panel gives them.
    const ButtonAssignment copy{{16, 1, 6, 0}, u"Ctrl + C"_s, u"Ctrl + C"_s};
    detail()->keyMap()->assign(3, copy);
    detail()->keyMap()->assign(4, copy);
    QTRY_COMPARE(held().value(4).function(), copy.function);
    QTRY_VERIFY(item(u"resetAllButtons"_s)->isEnabled());

    // The label's offer restores its button, under the pointer or from the keyboard.
    item(u"keyLabel_3"_s)->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Down);
    QTRY_VERIFY(item(u"restoreDefault_3"_s) && item(u"restoreDefault_3"_s)->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(held().value(3).function(), (ButtonFunction{32, 8, 0, 0}));
    QCOMPARE(session().selKeyIndex(), -1);
    QCOMPARE(session().profile()->currentProfile()->mouseKeys, session().mouseKeys());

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
    QCOMPARE(session().profile()->currentProfile()->mouseKeys, session().mouseKeys());
    QVERIFY(m_rig->settle());
    m_rig.reset();
}

QTEST_MAIN(KeyTabTest)
#include "keytabtest.moc"
