#include "app/application.h"
#include "app/demo/democontrols.h"
#include "app/mainwindow.h"
#include "apprig.h"
#include "hid/hiddevicechooser.h"
#include "hid/hidhotplugmonitor.h"
#include "i18n/languageselection.h"
#include "ui/detail/detailviewmodel.h"
#include "ui/home/homeviewmodel.h"
#include "ui/shell/router.h"
#include "ui/starfield/starfielditem.h"

#include <QCoro/QCoroTask>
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
    void addButtonStandsApartFromTheCountLineWithNothingUnderTheCards();
    void shortWindowScrollsAndTheLastRowIsCentred();
    void chooserTellsInTheScreensLanguageWhatCannotBeOpened();
    void aCardBelowTheWindowIsReachedAndOpenedFromTheKeyboard();

private:
    // The shown item of that name.
    QQuickItem* page(const char* name) const;
    HomeViewModel* home() const;
    void click(QQuickItem* item) const;
    QList<QQuickItem*> cards() const;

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

namespace {

using Answer = std::shared_ptr<std::optional<QList<HidDevice*>>>;

// Offers the devices to the chooser as the platform would; the user's answer lands in the result.
Answer offer(HidDeviceChooser* chooser, const QList<SimulatedHidDevice*>& devices, bool accessible) {
    QList<HidDeviceChooser::Candidate> candidates;
    for (SimulatedHidDevice* device : devices)
        candidates.append({device, accessible});
    auto answer = std::make_shared<std::optional<QList<HidDevice*>>>();
    [](HidDeviceChooser* chooser, QList<HidDeviceChooser::Candidate> candidates,
       Answer into) -> QCoro::Task<void> {
        QList<HidDevice*> chosen = co_await chooser->choose(std::move(candidates));
        *into = chosen;
    }(chooser, std::move(candidates), answer);
    return answer;
}

} // namespace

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

QList<QQuickItem*> ScreenFlowTest::cards() const {
    QList<QQuickItem*> found;
    if (QQuickItem* cardArea = page("cardArea")) {
        for (QQuickItem* item : cardArea->childItems()) {
            if (item->property("productName").isValid())
                found << item;
        }
    }
    return found;
}

void ScreenFlowTest::cardOpensTheDetailFrameAndARemovalComesBack() {
    QTRY_VERIFY(home() && home()->devices()->count() == 2);
    const QList<QQuickItem*> cards = this->cards();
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
    // Offscreen the software renderer draws: the item keeps the trail itself and the stars reach the window
    // (a strip under the header, left of the cards, is night with stars in it).
    QVERIFY(starfield->drawsTrail());
    const auto starsShown = [this] {
        const QImage shot = m_rig->window()->grabWindow();
        int lit = 0;
        for (int y = 90; y < 290; ++y)
            for (int x = 0; x < 400; ++x)
                lit += qBlue(shot.pixel(x, y)) > 120 ? 1 : 0;
        return lit > 20;
    };
    QTRY_VERIFY(starsShown());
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
    // What the dialog answers: the ticked device and nothing else.
    const Answer answer = offer(m_rig->bus().chooser(), m_rig->bus().pluggedDevices(), true);
    QTRY_VERIFY(page("candidate_1") && page("candidate_1")->isVisible());
    click(page("candidate_1"));
    click(page("dialogConfirm"));
    QTRY_VERIFY(answer->has_value());
    QCOMPARE(**answer, QList<HidDevice*>{m_rig->bus().pluggedDevices().at(1)});
    QTRY_VERIFY(!page("candidate_1") || !page("candidate_1")->isVisible());

    click(page("addDeviceButton"));
    QTRY_VERIFY(page("candidate_1") && page("candidate_1")->isVisible());
    click(page("candidate_1"));
    QTRY_VERIFY(page("candidate_1")->property("checked").toBool());
    click(page("dialogConfirm"));
    QTRY_VERIFY(!home()->busy());
    QTRY_VERIFY(!page("candidate_1") || !page("candidate_1")->isVisible());
    QCOMPARE(home()->devices()->count(), 2);
}

namespace {

QRectF sceneRect(const QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Every item of the tree that shows a text.
QStringList shownTexts(QQuickItem* item) {
    QStringList texts;
    if (item->isVisible() && item->property("text").isValid())
        texts << item->property("text").toString();
    for (QQuickItem* child : item->childItems())
        texts << shownTexts(child);
    return texts;
}

} // namespace

void ScreenFlowTest::addButtonStandsApartFromTheCountLineWithNothingUnderTheCards() {
    QTRY_VERIFY(home() && home()->devices()->count() == 2);
    const QRectF button = sceneRect(page("addDeviceButton"));
    const QRectF countLine = sceneRect(page("countLine"));
    QCOMPARE(countLine.top() - button.bottom(), 32.0);

    // A desktop program needs no word about which web browsers it supports, in neither language.
    const QStringList texts = shownTexts(page("homePage"));
    QVERIFY(texts.contains(page("countLine")->property("text").toString()));
    for (const char* lang : {"zh_CN", "en_US"}) {
        m_rig->app().languageSelection()->changeLanguage(QLatin1String(lang));
        QVERIFY2(!shownTexts(page("homePage"))
                      .contains(m_rig->app().languageSelection()->t(QStringLiteral("13_tip"))),
                 lang);
    }
}

void ScreenFlowTest::shortWindowScrollsAndTheLastRowIsCentred() {
    QTRY_VERIFY(home() && home()->devices()->count() == 2);
    QQuickWindow* window = m_rig->window();
    // Room for two cards a row, and far less height than the column needs.
    window->resize(700, 420);
    m_rig->bus().plug(Connection::Cable);
    QTRY_COMPARE(cards().size(), 3);
    QTRY_COMPARE(page("homePage")->width(), 700.0);

    QList<QQuickItem*> shown = cards();
    std::sort(shown.begin(), shown.end(), [](QQuickItem* a, QQuickItem* b) {
        return sceneRect(a).top() != sceneRect(b).top() ? sceneRect(a).top() < sceneRect(b).top()
                                                        : sceneRect(a).left() < sceneRect(b).left();
    });
    QCOMPARE(sceneRect(shown.at(0)).top(), sceneRect(shown.at(1)).top());
    QVERIFY(sceneRect(shown.at(2)).top() >= sceneRect(shown.at(0)).bottom());
    const QRectF firstRow = sceneRect(shown.at(0)).united(sceneRect(shown.at(1)));
    QCOMPARE(firstRow.center().x(), 350.0);
    QCOMPARE(sceneRect(shown.at(2)).center().x(), 350.0);

    // The wheel brings the last row into the window.
    const QPointF middle(350, 210);
    const qreal lastRowBefore = sceneRect(shown.at(2)).bottom();
    QVERIFY(lastRowBefore > window->height());
    // A wheel's notches come apart in time, and the page scrolls by how fast they follow each other.
    quint64 timestamp = 1000;
    for (int turn = 0; turn < 20; ++turn) {
        QWheelEvent wheel(middle, window->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        wheel.setTimestamp(timestamp += 30);
        QCoreApplication::sendEvent(window, &wheel);
        QTest::qWait(30);
    }
    QTRY_VERIFY(sceneRect(shown.at(2)).bottom() <= window->height());
    QVERIFY(sceneRect(shown.at(2)).bottom() < lastRowBefore);
}

void ScreenFlowTest::chooserTellsInTheScreensLanguageWhatCannotBeOpened() {
    QTRY_VERIFY(home() && home()->devices()->count() == 2);
    const Answer answer = offer(m_rig->bus().chooser(), m_rig->bus().pluggedDevices(), false);
    QTRY_VERIFY(page("candidate_0") && page("candidate_0")->isVisible());
    QVERIFY(!page("candidate_0")->isEnabled());

    const struct {
        const char* lang;
        QString hint;
        QString otherHint;
    } steps[] = {{"en_US", QStringLiteral("no access"), QStringLiteral("无访问权限")},
                 {"zh_CN", QStringLiteral("无访问权限"), QStringLiteral("no access")}};
    for (const auto& step : steps) {
        m_rig->app().languageSelection()->changeLanguage(QLatin1String(step.lang));
        const QString text = page("candidate_0")->property("text").toString();
        QVERIFY2(text.contains(step.hint) && !text.contains(step.otherHint), qPrintable(text));
    }
    click(page("dialogCancel"));
    QTRY_VERIFY(!page("candidate_0") || !page("candidate_0")->isVisible());
    QTRY_VERIFY(answer->has_value());
    QVERIFY((*answer)->isEmpty());
}

void ScreenFlowTest::aCardBelowTheWindowIsReachedAndOpenedFromTheKeyboard() {
    QTRY_VERIFY(home() && home()->devices()->count() == 2);
    QQuickWindow* window = m_rig->window();
    // One card a row: the second lies below the window.
    window->resize(400, 600);
    QTRY_COMPARE(page("homePage")->width(), 400.0);
    QVERIFY(sceneRect(cards().at(1)).top() > window->height());

    for (int press = 0; press < 10 && window->activeFocusItem() != cards().at(1); ++press)
        QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(window->activeFocusItem(), cards().at(1));
    QCOMPARE(cards().at(1)->property("productName").toString(), QStringLiteral("USB DONGLE"));
    QVERIFY(sceneRect(cards().at(1)).bottom() <= window->height() + 0.5);

    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(page("detailPage"));
    QCOMPARE(m_rig->app().router()->query().value(QStringLiteral("productName")).toString(),
             QStringLiteral("USB DONGLE"));
}

QTEST_MAIN(ScreenFlowTest)
#include "screenflowtest.moc"
