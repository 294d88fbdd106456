/*
 * Drives the performance tab's view model against a virtual mouse and checks that its controls,
 * the session's record, the stored profile and the mouse end up agreeing. A control's change shows
 * in the tab first, goes out as a written record, and reaches the profile once the mouse has
 * answered. Records and status reports coming from the mouse travel the other way and move the
 * controls. The tests therefore feed in a record, act on the tab, and let the rig settle before
 * comparing the copies. The remaining cases cover having no mouse at all and a write that gets no
 * answer.
 */
#include "ui/detail/performance/performancetabviewmodel.h"

#include "connecteddetail.h"
#include "session/device/devicesession.h"
#include "session/profilestore.h"
#include "sim/manualscheduler.h"
#include "ui/shell/toastmodel.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Connection = VirtualMouse::Connection;

// Qt Test runs each private slot as a test; a slot with the suffix _data fills the rows for the
// slot of the same name, and QFETCH there must match the column's name and type. Every test builds
// its own rig, so nothing carries over between rows.
class PerformanceTabViewModelTest : public QObject {
    Q_OBJECT

private slots:
    void sleepCard_data();
    void sleepCard();
    void sleepKeysWriteOnceAtRest();
    void choicesWriteOneField_data();
    void choicesWriteOneField();
    void pollingRateOnCableAndReceiver_data();
    void pollingRateOnCableAndReceiver();
    void rateReportedByTheMouseMovesTheChoiceWithoutAWrite();
    void withoutAMouseOnlyTheTabChanges();
    void aWriteTheMouseDoesNotAnswerIsUndone_data();
    void aWriteTheMouseDoesNotAnswerIsUndone();
};

void PerformanceTabViewModelTest::sleepCard_data() {
    QTest::addColumn<int>("recordSleep");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QList<int>>("written");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("neverSleep");
    // With a record of 0 there is no earlier time to go back to, so unticking never-sleep falls
    // back to 10 minutes.
    QTest::newRow("record of 0, untick") << 0 << QStringList{u"toggle"_s} << QList<int>{10} << 10 << false;
    QTest::newRow("release at 30, tick, untick")
        << 5 << QStringList{u"release 30"_s, u"toggle"_s, u"toggle"_s} << QList<int>{30, 0, 30} << 30
        << false;
    // Releasing at 0 is not the same as ticking: the record's 20 is not brought back, and the
    // untick gives the fallback of 10.
    QTest::newRow("release at 0, untick")
        << 20 << QStringList{u"release 0"_s, u"toggle"_s} << QList<int>{0, 10} << 10 << false;
    QTest::newRow("release at 0") << 20 << QStringList{u"release 0"_s} << QList<int>{0} << 0 << true;
    QTest::newRow("a record's value is remembered")
        << 45 << QStringList{u"toggle"_s, u"toggle"_s} << QList<int>{0, 45} << 45 << false;
    // The tab shows the record's 200 as it came; only the value brought back by the second toggle
    // is held to the slider's end, 100.
    QTest::newRow("a record past the slider's end: untick brings back the end")
        << 200 << QStringList{u"toggle"_s, u"toggle"_s} << QList<int>{0, 100} << 100 << false;
    // A drag moves only what the tab shows: it reads 0 and never-sleep, while the session, profile
    // and mouse stay at 20.
    QTest::newRow("dragging writes nothing") << 20 << QStringList{u"drag 0"_s} << QList<int>{} << 0 << true;
    QTest::newRow("dragging then release")
        << 20 << QStringList{u"drag 60"_s, u"release 70"_s} << QList<int>{70} << 70 << false;
}

void PerformanceTabViewModelTest::sleepCard() {
    QFETCH(int, recordSleep);
    QFETCH(QStringList, actions);
    QFETCH(QList<int>, written);
    QFETCH(int, shown);
    QFETCH(bool, neverSleep);
    DeviceRig rig;
    ConnectedDetail screen(rig, Connection::Receiver);
    QVERIFY(screen.connect());
    PerformanceTabViewModel& tab = *screen.detail->tab<PerformanceTabViewModel>();
    screen.receive([recordSleep](MouseConfig& config) { config.sleep_light = recordSleep; });
    QCOMPARE(tab.sleepMinutes(), recordSleep);
    QCOMPARE(tab.neverSleep(), recordSleep == 0);

    for (const QString& action : actions) {
        // An action is a word and, except for toggle, a number: "release 30" becomes
        // releaseSleep(30). Any word other than toggle or drag counts as a release, so a new kind
        // of action needs its own branch.
        const QStringList words = action.split(QLatin1Char(' '));
        if (words.first() == QStringLiteral("toggle"))
            tab.toggleNeverSleep();
        else if (words.first() == QStringLiteral("drag"))
            tab.dragSleep(words.at(1).toInt());
        else
            tab.releaseSleep(words.at(1).toInt());
    }

    // Compares the whole sequence of written values, so a repeated, missing or reordered write
    // fails even when the final value is right.
    QCOMPARE(screen.written(&MouseConfig::sleep_light), written);
    QCOMPARE(tab.sleepMinutes(), shown);
    QCOMPARE(tab.neverSleep(), neverSleep);
    // The profile takes the record once the mouse has answered.
    QVERIFY(rig.settle());
    const MouseConfig expected = *screen.session().shown().config();
    QCOMPARE(screen.currentProfile().defaultConfig, expected);
    QCOMPARE(screen.onMouse(), expected);
    // With no write the received value must still stand; otherwise the last write wins, as with
    // 30, 0, 30 leaving 30.
    QCOMPARE(expected.sleep_light, written.isEmpty() ? recordSleep : written.last());
}

void PerformanceTabViewModelTest::sleepKeysWriteOnceAtRest() {
    DeviceRig rig;
    ConnectedDetail screen(rig, Connection::Receiver);
    QVERIFY(screen.connect());
    ManualScheduler clock;
    // A tab of its own on the same session, so that the 500 ms rest runs on the manual clock
    // instead of real time. The clock is declared first and so outlives the tab that holds its
    // address.
    PerformanceTabViewModel tab(screen.session(), nullptr, {500ms, &clock});
    screen.receive([](MouseConfig& config) { config.sleep_light = 10; });

    // A minute a press, ten a page; shown at once, written once the keys rest.
    for (const int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Up, Qt::Key_PageUp})
        QVERIFY(tab.pressSleepKey(key));
    QCOMPARE(tab.sleepMinutes(), 20);
    // One millisecond short of the rest nothing may be written; the next one completes the 500 ms,
    // and four key presses end in a single write.
    clock.advance(499ms);
    QCOMPARE(screen.written(&MouseConfig::sleep_light), QList<int>{});
    clock.advance(1ms);
    QCOMPARE(screen.written(&MouseConfig::sleep_light), QList<int>{20});

    // Home is never-sleep; End the slider's end, written when the keyboard leaves.
    tab.pressSleepKey(Qt::Key_Home);
    QVERIFY(tab.neverSleep());
    tab.pressSleepKey(Qt::Key_End);
    QVERIFY(!tab.neverSleep());
    // Settling writes the pending value without the clock moving. Home's 0 was replaced by End's
    // 100 before any rest, so 0 never appears among the writes.
    tab.settleSleep();
    QCOMPARE(screen.written(&MouseConfig::sleep_light), (QList<int>{20, 100}));
    // A key that does not move the slider is reported as not handled, and no timer may be left
    // waiting that would write a second time.
    QVERIFY(!tab.pressSleepKey(Qt::Key_Tab));
    QCOMPARE(clock.waiting(), 0);
    QVERIFY(rig.settle());
    QCOMPARE(screen.onMouse().sleep_light, 100);
    QCOMPARE(screen.currentProfile().defaultConfig.sleep_light, 100);
}

void PerformanceTabViewModelTest::choicesWriteOneField_data() {
    QTest::addColumn<Connection>("connection");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("writes");
    QTest::newRow("reverse scrolling") << Connection::Receiver << u"scroll"_s << 1 << true;
    QTest::newRow("wake by a button") << Connection::Receiver << u"wake"_s << 0 << true;
    QTest::newRow("250 Hz") << Connection::Receiver << u"rate"_s << 1 << true;
    // On the cable the tab already shows 1000 Hz whatever the record says, so choosing it writes
    // nothing and the record keeps its rate code of 2.
    QTest::newRow("the cable's only 1000 Hz") << Connection::Cable << u"rate"_s << 3 << false;
    QTest::newRow("a rate the cable does not offer") << Connection::Cable << u"rate"_s << 0 << false;
    QTest::newRow("a rate no mouse has") << Connection::Receiver << u"rate"_s << 4 << false;
}

// Uses one control and expects exactly its field to change. The received record holds scroll 0,
// wake 1 and rate 2, so each choice that should write differs from what is already there.
void PerformanceTabViewModelTest::choicesWriteOneField() {
    QFETCH(Connection, connection);
    QFETCH(QString, control);
    QFETCH(int, choice);
    QFETCH(bool, writes);
    DeviceRig rig;
    ConnectedDetail screen(rig, connection);
    QVERIFY(screen.connect());
    PerformanceTabViewModel& tab = *screen.detail->tab<PerformanceTabViewModel>();
    // Every other field differs from the blank block's, so a write that loses one shows.
    screen.receive([](MouseConfig& config) {
        config.sleep_light = 7;
        config.scroll_flag = 0;
        config.wakeup_flag = 1;
        config.report_rate = 2;
        config.dpi2_value = 2400;
    });
    MouseConfig expected = *screen.session().shown().config();

    if (control == QStringLiteral("scroll")) {
        tab.chooseScrollDirection(choice);
        expected.scroll_flag = choice;
        QCOMPARE(tab.scrollDirection(), choice);
    } else if (control == QStringLiteral("wake")) {
        tab.chooseWakeUp(choice);
        expected.wakeup_flag = choice;
        QCOMPARE(tab.wakeUp(), choice);
    } else {
        tab.chooseReportRate(choice);
        if (writes)
            expected.report_rate = choice;
    }

    // Counts whole records sent, so a choice that wrote twice would fail even though the final
    // state matched.
    QCOMPARE(screen.records.size(), writes ? 1 : 0);
    QVERIFY(rig.settle());
    QCOMPARE(*screen.session().shown().config(), expected);
    QCOMPARE(screen.currentProfile().defaultConfig, expected);
    QCOMPARE(screen.onMouse(), expected);
}

void PerformanceTabViewModelTest::pollingRateOnCableAndReceiver_data() {
    QTest::addColumn<Connection>("connection");
    QTest::addColumn<int>("recordRate");
    QTest::addColumn<QList<int>>("offered");
    QTest::addColumn<int>("shown");
    // The cable offers only code 3, so the tab shows 3 although the record says 0; the receiver
    // offers all four codes and shows the record's own.
    QTest::newRow("cable, record at 125 Hz") << Connection::Cable << 0 << QList<int>{3} << 3;
    QTest::newRow("cable, record at 500 Hz") << Connection::Cable << 2 << QList<int>{3} << 3;
    QTest::newRow("receiver, record at 250 Hz") << Connection::Receiver << 1 << QList<int>{0, 1, 2, 3} << 1;
}

void PerformanceTabViewModelTest::pollingRateOnCableAndReceiver() {
    QFETCH(Connection, connection);
    QFETCH(int, recordRate);
    QFETCH(QList<int>, offered);
    QFETCH(int, shown);
    DeviceRig rig;
    ConnectedDetail screen(rig, connection);
    QVERIFY(screen.connect());
    PerformanceTabViewModel& tab = *screen.detail->tab<PerformanceTabViewModel>();
    screen.receive([recordRate](MouseConfig& config) { config.report_rate = recordRate; });
    QCOMPARE(tab.offeredRates(), offered);
    QCOMPARE(tab.reportRate(), shown);
    QCOMPARE(PerformanceTabViewModel::hertz(offered.last()), 1000);
    QCOMPARE(PerformanceTabViewModel::hertz(0), 125);
}

void PerformanceTabViewModelTest::rateReportedByTheMouseMovesTheChoiceWithoutAWrite() {
    DeviceRig rig;
    ConnectedDetail screen(rig, Connection::Receiver);
    QVERIFY(screen.connect());
    PerformanceTabViewModel& tab = *screen.detail->tab<PerformanceTabViewModel>();
    screen.receive([](MouseConfig& config) { config.report_rate = 3; });
    const QByteArray before = screen.device->mouse().configurationBlock();

    // The mouse's status report carries the rate code plus one.
    VirtualMouse other(Connection::Receiver);
    QByteArray status = other.pressDpiButton();
    // The byte becomes 2, which stands for rate code 1, so the tab must move from 3 to 1.
    status[9] = char(1 + 1);
    screen.device->injectReport(status);

    QTRY_COMPARE(tab.reportRate(), 1);
    // The record and the profile follow the mouse, so that a later write does not set the old rate again;
    // nothing is sent for it.
    QCOMPARE(screen.session().shown().config()->report_rate, 1);
    QCOMPARE(screen.session().profile()->currentProfile()->defaultConfig.report_rate, 1);
    // Settling first gives a write that was wrongly queued time to reach the mouse, where the
    // comparison would show it.
    QVERIFY(rig.settle());
    QCOMPARE(screen.device->mouse().configurationBlock(), before);
}

void PerformanceTabViewModelTest::withoutAMouseOnlyTheTabChanges() {
    DeviceRig rig;
    // Built directly, with no mouse connected, so the values checked first are the tab's own
    // starting ones.
    DetailViewModel detail(
        rig.newSession(), rig.monitor, nullptr, [] {}, QStringLiteral("KRV512QX"));
    PerformanceTabViewModel& tab = *detail.tab<PerformanceTabViewModel>();
    QCOMPARE(tab.sleepMinutes(), 10);
    QCOMPARE(tab.wakeUp(), 1);
    QCOMPARE(tab.scrollDirection(), 0);
    // The session's rate until the mouse reports one.
    QCOMPARE(tab.reportRate(), 0);

    tab.releaseSleep(0);
    tab.chooseScrollDirection(1);
    tab.chooseWakeUp(0);
    tab.chooseReportRate(2);
    QVERIFY(tab.neverSleep());
    QCOMPARE(tab.scrollDirection(), 1);
    QCOMPARE(tab.wakeUp(), 0);
    QCOMPARE(tab.reportRate(), 2);
    // The choices above live in the tab alone: the session still has no record and no profile has
    // been created to hold them.
    QVERIFY(!detail.session()->shown().config());
    QVERIFY(detail.session()->profile()->profiles().isEmpty());
    QVERIFY(rig.settle());
}

void PerformanceTabViewModelTest::aWriteTheMouseDoesNotAnswerIsUndone_data() {
    QTest::addColumn<bool>("unplugged");
    QTest::newRow("silent mouse") << false;
    QTest::newRow("unplugged mouse") << true;
}

void PerformanceTabViewModelTest::aWriteTheMouseDoesNotAnswerIsUndone() {
    QFETCH(bool, unplugged);
    DeviceRig rig;
    ToastModel toasts;
    ConnectedDetail screen(rig, Connection::Receiver, &toasts);
    QVERIFY(screen.connect());
    screen.receive([](MouseConfig& config) { config.scroll_flag = 0; });
    // Settles before taking the reference copy, so that the state to return to is already in the
    // profile as well as in the session.
    QVERIFY(rig.settle());
    const MouseConfig good = *screen.session().shown().config();
    PerformanceTabViewModel& tab = *screen.detail->tab<PerformanceTabViewModel>();
    if (unplugged)
        rig.access.unplugAfterWrites(screen.device, 0);
    else
        screen.device->setSilent(true);

    tab.chooseScrollDirection(1);
    // The choice shows at once, before the write's outcome is known; the wait that follows sees it
    // go from 1 back to 0 without another call to the tab.
    QCOMPARE(tab.scrollDirection(), 1);

    QTRY_COMPARE(tab.scrollDirection(), 0);
    QCOMPARE(*screen.session().shown().config(), good);
    QCOMPARE(screen.currentProfile().defaultConfig, good);
    // The failed write is told once, in a single error toast, for the silent and the unplugged
    // mouse alike.
    QCOMPARE(toasts.count(), 1);
    QCOMPARE(toasts.index(0).data(ToastModel::DescriptionRole).toString(), u"writeNotReached"_s);
    QCOMPARE(toasts.index(0).data(ToastModel::StatusRole).toString(), u"error"_s);
}

// The test class is declared in a source file, so its generated meta-object code has to be
// included after it; the slots could not be found and run without it.
QTEST_MAIN(PerformanceTabViewModelTest)
#include "performancetabviewmodeltest.moc"
