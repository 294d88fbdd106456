#include "hid/replybuffer.h"

#include "sim/manualclock.h"

#include <QAbstractEventDispatcher>
#include <QCoro/QCoroTask>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

constexpr auto Bound = 40ms;
// The command every read here is for, and one that is not it.
constexpr quint8 Command = 0x0E;
constexpr quint8 OtherCommand = 0x08;
constexpr quint8 DpiNotification = 0xFA;

// A report whose first byte is that code, then the text a test tells reports apart by.
HidInputReport report(const char* text, qint64 stampMs, quint8 code = Command) {
    return {QByteArray(1, char(code)) + text, stampMs};
}

Completion<QByteArray> read(ReplyBuffer& buffer, qint64 sinceMs, quint8 command = Command) {
    return buffer.read(sinceMs, command, Bound);
}

// Waits, with the event loop running, until the read has an answer; the text of the reply, without its
// first byte.
QByteArray answer(const Completion<QByteArray>& done) {
    if (!QTest::qWaitFor([&done] { return done.isComplete(); }, 2000))
        return QByteArrayLiteral("<no answer>");
    QByteArray value;
    [](Completion<QByteArray> c, QByteArray& out) -> QCoro::Task<void> { out = co_await c; }(done, value);
    return value.mid(1);
}

// Hands the report over as an I/O thread does: as a queued call that a busy GUI thread dispatches late.
void postReport(ReplyBuffer& buffer, const HidInputReport& r) {
    QMetaObject::invokeMethod(
        &buffer, [&buffer, r] { buffer.onInputReport(r); }, Qt::QueuedConnection);
}

} // namespace

class ReplyBufferTest : public QObject {
    Q_OBJECT

private slots:
    void takesReportsOfTheWritesMillisecondOnly();
    void keepsTheSecondReportOfTheSameMillisecondForLater();
    void endsEmptyAndTheLeftReaderSwallowsTheLateReport();
    void aSecondReadDropsTheFirstReader();
    void aReplyStampedInTimeWinsOverTheTimerOnABusyThread();
    void aReplyStampedPastTheBoundIsNoReply();
    void aStaleReportDoesNotAnswerTheWaitingRead();
    void onlyAReportEchoingTheCommandAnswers_data();
    void onlyAReportEchoingTheCommandAnswers();
    void aTimedOutReadLeavesTheNextRequestsEarlyReply();
    void aReadThatEndsLeavesNoTimerBehind_data();
    void aReadThatEndsLeavesNoTimerBehind();
    void dropsTheOldestReportsPastItsCapacity();
};

void ReplyBufferTest::takesReportsOfTheWritesMillisecondOnly() {
    ManualClock clock(1000);
    ReplyBuffer buffer(clock);
    buffer.onInputReport(report("old", 999));
    buffer.onInputReport(report("now", 1000));
    QCOMPARE(answer(read(buffer, 1000)), QByteArray("now"));
}

void ReplyBufferTest::keepsTheSecondReportOfTheSameMillisecondForLater() {
    ManualClock clock(1000);
    ReplyBuffer buffer(clock);
    buffer.onInputReport(report("first", 1000));
    buffer.onInputReport(report("second", 1000));
    QCOMPARE(answer(read(buffer, 1000)), QByteArray("first"));
    QCOMPARE(buffer.bufferedCount(), 1);
    // The next request begins later: the leftover is stale by then.
    const Completion<QByteArray> next = read(buffer, 1001);
    QCOMPARE(buffer.bufferedCount(), 0);
    QCOMPARE(answer(next), QByteArray());
}

void ReplyBufferTest::endsEmptyAndTheLeftReaderSwallowsTheLateReport() {
    ManualClock clock(1000);
    ReplyBuffer buffer(clock);
    QCOMPARE(answer(read(buffer, 1000)), QByteArray());
    buffer.onInputReport(report("late", 1600));
    QCOMPARE(buffer.bufferedCount(), 0);
    const Completion<QByteArray> next = read(buffer, 1600);
    buffer.onInputReport(report("reply", 1601));
    QCOMPARE(answer(next), QByteArray("reply"));
}

void ReplyBufferTest::aSecondReadDropsTheFirstReader() {
    ManualClock clock(1000);
    ReplyBuffer buffer(clock);
    const Completion<QByteArray> first = read(buffer, 1000);
    const Completion<QByteArray> second = read(buffer, 1000);
    buffer.onInputReport(report("reply", 1001));
    QCOMPARE(answer(second), QByteArray("reply"));
    QCOMPARE(answer(first), QByteArray());
}

void ReplyBufferTest::aReplyStampedInTimeWinsOverTheTimerOnABusyThread() {
    ManualClock clock(1000);
    ReplyBuffer buffer(clock);
    // The report was read in time, but its hand-over reaches the GUI thread only while that thread is
    // already firing the timers that came due while it was busy: the read's own timer among them.
    QTimer::singleShot(Bound, Qt::PreciseTimer, &buffer,
                       [&buffer] { postReport(buffer, report("reply", 1000 + Bound.count())); });
    const Completion<QByteArray> done = read(buffer, 1000);
    QThread::msleep(2 * Bound.count());
    QCOMPARE(answer(done), QByteArray("reply"));
}

void ReplyBufferTest::aReplyStampedPastTheBoundIsNoReply() {
    ManualClock clock(1000);
    ReplyBuffer buffer(clock);
    const Completion<QByteArray> done = read(buffer, 1000);
    buffer.onInputReport(report("too late", 1001 + Bound.count()));
    QVERIFY(done.isComplete());
    QCOMPARE(answer(done), QByteArray());
    QCOMPARE(buffer.bufferedCount(), 0);
}

void ReplyBufferTest::aStaleReportDoesNotAnswerTheWaitingRead() {
    ManualClock clock(1000);
    ReplyBuffer buffer(clock);
    const Completion<QByteArray> done = read(buffer, 1000);
    buffer.onInputReport(report("late", 999));
    QVERIFY(!done.isComplete());
    buffer.onInputReport(report("reply", 1002));
    QCOMPARE(answer(done), QByteArray("reply"));
}

void ReplyBufferTest::onlyAReportEchoingTheCommandAnswers_data() {
    QTest::addColumn<bool>("beforeTheRead");
    QTest::addColumn<quint8>("code");
    QTest::newRow("notification in the write's millisecond") << true << DpiNotification;
    QTest::newRow("notification while the read waits") << false << DpiNotification;
    QTest::newRow("other command's reply in the write's millisecond") << true << OtherCommand;
    QTest::newRow("other command's reply while the read waits") << false << OtherCommand;
}

void ReplyBufferTest::onlyAReportEchoingTheCommandAnswers() {
    QFETCH(bool, beforeTheRead);
    QFETCH(quint8, code);
    ManualClock clock(1000);
    ReplyBuffer buffer(clock);
    if (beforeTheRead)
        buffer.onInputReport(report("foreign", 1000, code));
    const Completion<QByteArray> done = read(buffer, 1000);
    if (!beforeTheRead)
        buffer.onInputReport(report("foreign", 1000, code));
    QVERIFY(!done.isComplete());
    buffer.onInputReport(report("reply", 1001));
    QCOMPARE(answer(done), QByteArray("reply"));
    // Nor is it kept for a later request of its own command.
    QCOMPARE(buffer.bufferedCount(), 0);
}

void ReplyBufferTest::aTimedOutReadLeavesTheNextRequestsEarlyReply() {
    ManualClock clock(1000);
    ReplyBuffer buffer(clock);
    QCOMPARE(answer(read(buffer, 1000)), QByteArray());
    // The next request's reply beats its write's completion, and so its read.
    buffer.onInputReport(report("early", 1050, OtherCommand));
    QCOMPARE(answer(read(buffer, 1050, OtherCommand)), QByteArray("early"));
}

// Every exchange reads once: a bound left running after its read has ended would keep a timer per exchange
// alive for the bound's length and wake the thread for nothing when it fires.
void ReplyBufferTest::aReadThatEndsLeavesNoTimerBehind_data() {
    QTest::addColumn<bool>("replyBuffered");
    QTest::addColumn<bool>("deviceGone");
    QTest::newRow("answered while waiting") << false << false;
    QTest::newRow("answered at once from the buffer") << true << false;
    QTest::newRow("ended as the device goes") << false << true;
}

void ReplyBufferTest::aReadThatEndsLeavesNoTimerBehind() {
    QFETCH(bool, replyBuffered);
    QFETCH(bool, deviceGone);
    ManualClock clock(1000);
    ReplyBuffer buffer(clock);
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (replyBuffered)
        buffer.onInputReport(report("reply", 1000));
    const Completion<QByteArray> done = read(buffer, 1000);
    if (!replyBuffered) {
        QCOMPARE(dispatcher->registeredTimers(&buffer).size(), 1);
        if (deviceGone)
            buffer.endWaitingReads();
        else
            buffer.onInputReport(report("reply", 1001));
    }
    QVERIFY(done.isComplete());
    QVERIFY(dispatcher->registeredTimers(&buffer).isEmpty());
}

void ReplyBufferTest::dropsTheOldestReportsPastItsCapacity() {
    ManualClock clock(0);
    ReplyBuffer buffer(clock);
    const int sent = ReplyBuffer::DefaultCapacity + 44;
    for (int i = 0; i < sent; ++i)
        buffer.onInputReport(report(QByteArray::number(i).constData(), 0));
    QCOMPARE(buffer.bufferedCount(), ReplyBuffer::DefaultCapacity);
    QCOMPARE(answer(read(buffer, 0)), QByteArray::number(sent - ReplyBuffer::DefaultCapacity));
}

QTEST_GUILESS_MAIN(ReplyBufferTest)
#include "replybuffertest.moc"
