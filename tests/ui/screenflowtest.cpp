#include "app/application.h"
#include "app/demo/democontrols.h"
#include "app/mainwindow.h"
#include "app/router.h"
#include "apprig.h"
#include "hid/hidhotplugmonitor.h"
#include "i18n/languageselection.h"
#include "ui/detailviewmodel.h"
#include "ui/homeviewmodel.h"
#include "ui/starfielditem.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using Connection = VirtualMouse::Connection;

// The program's window on the demo bus, driven as a user would: the screens replace each other on the
// router's word, each with its own view model and session.
class ScreenFlowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cardOpensTheDetailFrameAndARemovalComesBack();
    void leavingWhileTheMouseIsSilentKeepsTheHomeScreenFollowing();
    void starfieldPausesWhileTheWindowIsHidden();
    void frameEntersWhenTheMouseArrivesLater();
    void languageMenuSwitchesTheTexts();
    void addDeviceOpensTheChooserDialog();

private:
    // The shown item of that name.
    QQuickItem* page(const char* name) const;
    HomeViewModel* home() const;
    void click(QQuickItem* item) const;

    std::unique_ptr<AppRig> m_rig;
};

void ScreenFlowTest::init() {
    m_rig = std::make_unique<AppRig>();
    QVERIFY(m_rig->started());
}

void ScreenFlowTest::cleanup() {
    // Exchanges still under way end before the bus goes.
    QVERIFY(m_rig->settle());
    m_rig.reset();
}

QQuickItem* ScreenFlowTest::page(const char* name) const {
    // From the root, which also holds the overlay of pop-ups.
    return m_rig->item(QLatin1String(name));
}

HomeViewModel* ScreenFlowTest::home() const {
    QQuickItem* homePage = page("homePage");
    return homePage ? homePage->property("model").value<HomeViewModel*>() : nullptr;
}

void ScreenFlowTest::click(QQuickItem* item) const {
    m_rig->click(item);
}

void ScreenFlowTest::cardOpensTheDetailFrameAndARemovalComesBack() {
    QTRY_VERIFY(home() && home()->devices()->count() == 2);
    QQuickItem* cardArea = page("cardArea");
    QVERIFY(cardArea);
    QList<QQuickItem*> cards;
    for (QQuickItem* item : cardArea->childItems()) {
        if (item->property("productName").isValid())
            cards << item;
    }
    QCOMPARE(cards.size(), 2);
    QCOMPARE(page("countLine")->property("text").toString(), QStringLiteral("当前发现 2 个设备"));

    // The second card is the receiver.
    click(cards.at(1));
    QTRY_VERIFY(page("detailPage"));
    // The header springs in from above once the mouse is connected.
    QSignalSpy headerMoves(page("header"), SIGNAL(shiftYChanged()));
    QTRY_VERIFY(!page("homePage"));
    QCOMPARE(m_rig->app().router()->query().value(QStringLiteral("productName")).toString(),
             QStringLiteral("USB DONGLE"));
    QQuickItem* frame = page("detailFrame");
    QTRY_VERIFY(frame->isVisible());
    auto* detail = page("detailPage")->property("model").value<DetailViewModel*>();
    QTRY_VERIFY(headerMoves.count() > 2);
    QTRY_COMPARE(page("header")->property("shiftY").toDouble(), 0.0);
    QTRY_COMPARE(page("connectionMode")->property("text").toString(), QStringLiteral("2.4G连接"));

    // The tab bar springs in from the right first.
    QTRY_COMPARE(page("tabBar")->parentItem()->property("shiftX").toDouble(), 0.0);
    click(page("tab_mousedpi"));
    QCOMPARE(detail->selectedTab(), QStringLiteral("mousedpi"));
    QTRY_VERIFY(page("panel_mousedpi")->isVisible());
    QVERIFY(!page("panel_mousekey")->isVisible());

    // Taking out the cable, not the connected receiver, still leaves the screen.
    m_rig->bus().unplug(m_rig->bus().pluggedDevices().first());
    QTRY_VERIFY(home());
    QTRY_VERIFY(!page("detailPage"));
    QTRY_COMPARE(home()->devices()->count(), 1);
    m_rig->bus().plug(Connection::Cable);
    QTRY_COMPARE(home()->devices()->count(), 2);
}

void ScreenFlowTest::leavingWhileTheMouseIsSilentKeepsTheHomeScreenFollowing() {
    QTRY_VERIFY(home() && home()->devices()->count() == 2);
    m_rig->bus().pluggedDevices().first()->setSilent(true);
    home()->openDeviceDetail(QStringLiteral("KRV512QX"));
    QTRY_VERIFY(page("detailPage"));
    auto* detail = page("detailPage")->property("model").value<DetailViewModel*>();
    QVERIFY(detail->connecting());

    // Back through the header while the session still waits for its first reply.
    click(page("backButton"));
    QTRY_VERIFY(home());
    QTRY_VERIFY(!page("detailPage"));
    // The left session's requests run out on the silent mouse; the home screen keeps following all along.
    QVERIFY(m_rig->settle());
    QTRY_COMPARE(home()->devices()->count(), 2);
    m_rig->bus().unplug(m_rig->bus().pluggedDevices().last());
    QTRY_COMPARE(home()->devices()->count(), 1);
    m_rig->bus().plug(Connection::Receiver);
    QTRY_COMPARE(home()->devices()->count(), 2);
}

void ScreenFlowTest::starfieldPausesWhileTheWindowIsHidden() {
    QTRY_VERIFY(page("starfield"));
    auto* starfield = qobject_cast<StarfieldItem*>(page("starfield"));
    QVERIFY(starfield);
    QTRY_VERIFY(starfield->running());
    m_rig->window()->hide();
    QVERIFY(!starfield->running());
    m_rig->window()->show();
    QVERIFY(starfield->running());
    starfield->setVisible(false);
    QVERIFY(!starfield->running());
}

void ScreenFlowTest::frameEntersWhenTheMouseArrivesLater() {
    QTRY_VERIFY(home() && home()->devices()->count() == 2);
    for (SimulatedHidDevice* device : m_rig->bus().pluggedDevices())
        m_rig->bus().unplug(device);
    m_rig->app().router()->navigate(QStringLiteral("/detail/?productName=KRV512QX"));
    QTRY_VERIFY(page("detailPage"));
    auto* detail = page("detailPage")->property("model").value<DetailViewModel*>();
    QTRY_VERIFY(!detail->connecting());
    // Nothing but the background while no mouse is connected.
    QVERIFY(!page("detailFrame")->isVisible());
    QSignalSpy headerMoves(page("header"), SIGNAL(shiftYChanged()));

    m_rig->bus().plug(Connection::Cable);
    QTRY_VERIFY(page("detailFrame")->isVisible());
    QTRY_VERIFY(headerMoves.count() > 2);
    QTRY_COMPARE(page("header")->property("shiftY").toDouble(), 0.0);
}

void ScreenFlowTest::languageMenuSwitchesTheTexts() {
    QTRY_VERIFY(home() && home()->devices()->count() == 2);
    click(page("languageButton"));
    QTRY_VERIFY(page("language_en_US"));
    click(page("language_en_US"));
    QTRY_COMPARE(page("countLine")->property("text").toString(), QStringLiteral("Found 2 devices"));
    QCOMPARE(page("addDeviceButton")->property("text").toString(), QStringLiteral("Add new device"));
    QCOMPARE(m_rig->app().languageSelection()->lang(), QStringLiteral("en_US"));
}

void ScreenFlowTest::addDeviceOpensTheChooserDialog() {
    QTRY_VERIFY(home() && home()->devices()->count() == 2);
    click(page("addDeviceButton"));
    QTRY_VERIFY(page("candidate_1") && page("candidate_1")->isVisible());
    click(page("candidate_1"));
    QTRY_VERIFY(page("candidate_1")->property("checked").toBool());
    click(page("dialogConfirm"));
    QTRY_VERIFY(!home()->busy());
    QTRY_VERIFY(!page("candidate_1") || !page("candidate_1")->isVisible());
    QCOMPARE(home()->devices()->count(), 2);
}

QTEST_MAIN(ScreenFlowTest)
#include "screenflowtest.moc"
