#include "app/application.h"
#include "apprig.h"
#include "i18n/languageselection.h"
#include "session/device/devicesession.h"
#include "session/macrostore.h"
#include "session/profilestore.h"
#include "session/rules/buttonassignment.h"
#include "ui/detail/detailviewmodel.h"
#include "ui/detail/keys/keymapviewmodel.h"
#include "ui/shell/router.h"

#include <QAccessible>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// What a test says of an item: its name, else its type and accessible name.
QString describe(QQuickItem* item) {
    if (!item->objectName().isEmpty())
        return item->objectName();
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
    return QString::fromLatin1(item->metaObject()->className()) + u" \""_s + name + u'"';
}

// The part of the window where the item can be seen: the window, cut by every clipping item around it.
QRectF seenArea(const QQuickItem* item, const QQuickWindow* window) {
    QRectF area(0, 0, window->width(), window->height());
    for (const QQuickItem* around = item->parentItem(); around; around = around->parentItem()) {
        if (around->clip())
            area &= around->mapRectToScene(QRectF(0, 0, around->width(), around->height()));
    }
    return area;
}

// Whether the item shows whole, or, where it is larger than what can be seen of it, fills that.
bool inSight(QQuickItem* item, const QQuickWindow* window) {
    const QRectF area = seenArea(item, window);
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRectF shown = rect & area;
    constexpr qreal Slack = 2;
    return shown.width() >= std::min(rect.width(), area.width()) - Slack &&
           shown.height() >= std::min(rect.height(), area.height()) - Slack;
}

// Every entrance in sight has arrived: its shift spent, at its full size and opacity. A screen's parts spring
// into place when it shows; a control on its way is not yet where it stays.
bool entrancesArrived(const QQuickItem* item) {
    if (!item->isVisible())
        return true;
    const QVariant shiftX = item->property("shiftX");
    if (shiftX.isValid() && (shiftX.toReal() != 0 || item->property("shiftY").toReal() != 0 ||
                             item->scale() != 1 || item->opacity() != 1))
        return false;
    const QList<QQuickItem*> children = item->childItems();
    return std::all_of(children.cbegin(), children.cend(), entrancesArrived);
}

} // namespace

// Every screen and dialog in the least window the program allows, 1024 × 640: Tab goes through every
// control that takes the focus, and each, once focused, is in sight inside the window.
class SmallWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void homeAndItsPopUps_data();
    void homeAndItsPopUps();
    void detailTabsAndDialogs_data();
    void detailTabsAndDialogs();
    void macroDialogs_data();
    void macroDialogs();

private:
    QQuickItem* shown(const QString& name) const { return m_rig->shown(name); }
    // A click on the shown item of that name, once it has sprung into place.
    void clickAtRest(const QString& name) const {
        QTRY_VERIFY(entrancesArrived(m_rig->window()->contentItem()));
        QTRY_VERIFY2(shown(name), qPrintable(name));
        QVERIFY2(m_rig->waitUntilAtRest(shown(name), true), qPrintable(name));
        m_rig->click(shown(name));
    }
    void openDetail(const QString& language);
    // Presses Tab until the focus comes back to where it went first; the controls it left out of sight.
    // least: how many controls Tab must reach (a menu of one entry has one).
    QStringList outOfSight(const QString& where, int least = 2) const;

    std::unique_ptr<AppRig> m_rig;
};

void SmallWindowTest::init() {
    m_rig = std::make_unique<AppRig>();
    QVERIFY(m_rig->started());
    m_rig->window()->resize(1024, 640);
    QTRY_COMPARE(m_rig->window()->contentItem()->size(), QSizeF(1024, 640));
    QCOMPARE(m_rig->window()->minimumSize(), QSize(1024, 640));
    m_rig->window()->requestActivate();
}

void SmallWindowTest::cleanup() {
    if (m_rig)
        m_rig->settle();
    m_rig.reset();
}

void SmallWindowTest::openDetail(const QString& language) {
    m_rig->app().languageSelection()->changeLanguage(language);
    m_rig->app().router()->navigate(u"/detail?productName=KRV512QX"_s);
    QTRY_VERIFY(m_rig->detail() && m_rig->detail()->mouseConnected());
    QVERIFY(m_rig->settle());
    QTRY_VERIFY(shown(u"keyLabel_4"_s));
}

QStringList SmallWindowTest::outOfSight(const QString& where, int least) const {
    QQuickWindow* window = m_rig->window();
    QStringList missed;
    if (!QTest::qWaitFor([window] { return entrancesArrived(window->contentItem()); }))
        missed << where + u": the entrances never arrived"_s;
    QList<QQuickItem*> visited;
    constexpr int MostStops = 150;
    for (int stop = 0; stop < MostStops; ++stop) {
        QTest::keyClick(window, Qt::Key_Tab);
        const QPointer<QQuickItem> focused = window->activeFocusItem();
        if (!focused || (!visited.isEmpty() && focused == visited.first()))
            break;
        if (visited.contains(focused))
            continue;
        visited << focused;
        // Scrolled into sight, a control may still move with its list; one that went meanwhile is passed by.
        const bool resting = m_rig->waitUntilAtRest(focused);
        if (!focused)
            continue;
        if (!resting)
            missed << where + u": never at rest: "_s + describe(focused);
        else if (!inSight(focused, window))
            missed << where + u": "_s + describe(focused);
    }
    if (visited.size() < least)
        missed << where + u": Tab reached too little"_s;
    return missed;
}

void SmallWindowTest::homeAndItsPopUps_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("opener");
    QTest::newRow("home, Chinese") << u"zh_CN"_s << QString();
    QTest::newRow("home, English") << u"en_US"_s << QString();
    QTest::newRow("the grant chooser") << u"en_US"_s << u"addDeviceButton"_s;
    QTest::newRow("the language menu") << u"zh_CN"_s << u"languageButton"_s;
}

void SmallWindowTest::homeAndItsPopUps() {
    QFETCH(QString, language);
    QFETCH(QString, opener);
    m_rig->app().languageSelection()->changeLanguage(language);
    // The listing has come in: the cards are made once, not again while Tab goes through them.
    QTRY_VERIFY(shown(u"countLine"_s) && shown(u"countLine"_s)->property("text").toString().contains(u'2'));
    if (!opener.isEmpty())
        clickAtRest(opener);
    const QStringList missed =
        outOfSight(QString::fromLatin1(QTest::currentDataTag()), opener.isEmpty() ? 2 : 1);
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(u'\n')));
}

void SmallWindowTest::detailTabsAndDialogs_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("steps");
    for (const QString& language : {u"en_US"_s, u"zh_CN"_s}) {
        const QByteArray in = language.toLatin1();
        QTest::addRow("key tab, %s", in.constData()) << language << QStringList{};
        for (const QString& panelTab : {u"0"_s, u"1"_s, u"2"_s, u"3"_s})
            QTest::addRow("key settings panel, tab %s, %s", qPrintable(panelTab), in.constData())
                << language << QStringList{u"keyLabel_3"_s, u"keySettingsTab_"_s + panelTab};
        QTest::addRow("DPI tab, %s", in.constData()) << language << QStringList{u"tab_mousedpi"_s};
        QTest::addRow("performance tab, %s", in.constData()) << language << QStringList{u"tab_mouseconfig"_s};
        QTest::addRow("others tab, %s", in.constData()) << language << QStringList{u"tab_mousesetting"_s};
    }
    QTest::newRow("reset every button") << u"en_US"_s << QStringList{u"resetAllButtons"_s};
    QTest::newRow("the restore offer") << u"en_US"_s << QStringList{u"offer"_s};
    QTest::newRow("factory reset") << u"zh_CN"_s << QStringList{u"tab_mousesetting"_s, u"factoryRecovery"_s};
    QTest::newRow("create a profile") << u"en_US"_s << QStringList{u"createProfile"_s};
    QTest::newRow("a profile's menu") << u"zh_CN"_s << QStringList{u"profileMore_1"_s};
    QTest::newRow("rename a profile") << u"en_US"_s << QStringList{u"profileMore_1"_s, u"profileRename_1"_s};
    QTest::newRow("delete a profile") << u"zh_CN"_s << QStringList{u"profileMore_1"_s, u"profileDelete_1"_s};
}

void SmallWindowTest::detailTabsAndDialogs() {
    QFETCH(QString, language);
    QFETCH(QStringList, steps);
    openDetail(language);
    // A changed button, so that its restore offer and "Reset to default" are there to reach.
    KeyMapViewModel* map = m_rig->detail()->tab<KeyMapViewModel>();
    QVERIFY(map->assign(3, ButtonAssignment{{16, 1, 6, 0}, u"Ctrl + C"_s, u"Ctrl + C"_s}));
    // A profile of the user's own, which can be renamed and deleted.
    QVERIFY(m_rig->detail()->session()->profile()->createProfile(u"Game"_s, 0));
    QTRY_VERIFY(shown(u"resetAllButtons"_s) && shown(u"resetAllButtons"_s)->isEnabled());
    QVERIFY(m_rig->settle());
    for (const QString& step : std::as_const(steps)) {
        if (step == u"offer") {
            shown(u"keyLabel_3"_s)->forceActiveFocus();
            QTest::keyClick(m_rig->window(), Qt::Key_Down);
            QTRY_VERIFY(shown(u"restoreDefault_3"_s));
            continue;
        }
        clickAtRest(step);
    }
    // A menu's entries are gone through with the arrows; Tab stays on one.
    const bool menu = steps == QStringList{u"profileMore_1"_s} || steps == QStringList{u"offer"_s};
    const QStringList missed = outOfSight(QString::fromLatin1(QTest::currentDataTag()), menu ? 1 : 2);
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(u'\n')));
}

void SmallWindowTest::macroDialogs_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("steps");
    const QStringList create{u"createMacro"_s};
    QTest::newRow("name step") << u"zh_CN"_s << create;
    QTest::newRow("type step") << u"en_US"_s << (create + QStringList{u"type:Jump"_s});
    QTest::newRow("editor, a long macro") << u"en_US"_s << QStringList{u"editMacro_0"_s};
    QTest::newRow("editor, a long macro, Chinese") << u"zh_CN"_s << QStringList{u"editMacro_0"_s};
    QTest::newRow("the reset offer") << u"en_US"_s << QStringList{u"editMacro_0"_s, u"macroReset"_s};
    QTest::newRow("the exit question")
        << u"zh_CN"_s << QStringList{u"editMacro_0"_s, u"macroRename"_s, u"key:Return"_s, u"macroExit"_s};
    QTest::newRow("the insert menu") << u"en_US"_s << QStringList{u"editMacro_0"_s, u"key:Insert"_s};
}

void SmallWindowTest::macroDialogs() {
    QFETCH(QString, language);
    QFETCH(QStringList, steps);
    openDetail(language);
    QList<MacroAction> actions;
    for (int press = 0; press < 60; ++press)
        actions << MacroAction{QString::number(press), MacroAction::Key, u"KeyA"_s,
                               press % 2 == 0 ? u"keydown"_s : u"keyup"_s, 0};
    QVERIFY(m_rig->detail()->session()->macro()->setMacroList({MacroRecord{u"Long"_s, 0, actions}}));
    // Once the key settings panel has sprung into place: a tab that has not yet started moving would be
    // clicked where it is about to leave (a late first frame on a loaded machine).
    clickAtRest(u"keyLabel_4"_s);
    clickAtRest(u"keySettingsTab_3"_s);
    QTRY_VERIFY(shown(u"editMacro_0"_s));
    for (const QString& step : std::as_const(steps)) {
        if (step.startsWith(u"type:")) {
            for (const QChar typed : step.mid(5))
                QTest::sendKeyEvent(QTest::Click, m_rig->window(), Qt::Key_unknown, typed, Qt::NoModifier);
            QTest::keyClick(m_rig->window(), Qt::Key_Return);
        } else if (step.startsWith(u"key:")) {
            QTRY_VERIFY(shown(u"macroAction_0"_s));
            shown(u"macroAction_0"_s)->forceActiveFocus();
            QTest::keyClick(m_rig->window(), step == u"key:Insert" ? Qt::Key_Insert : Qt::Key_Return);
        } else {
            clickAtRest(step);
        }
    }
    const QStringList missed = outOfSight(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(u'\n')));
}

QTEST_MAIN(SmallWindowTest)
#include "smallwindowtest.moc"
