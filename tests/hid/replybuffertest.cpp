#include "hid/replybuffer.h"

#include "sim/manualclock.h"

#include <QCoro/QCoroTask>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

constexpr auto Bound = 40ms;

HidInputReport report(const char* data, qint64 stampMs) {
    return {QByteArray(data), stampMs};
}

// Waits, with the event loop running, until the read has an answer.
QByteArray answer(const Completion<QByteArray>& done) {
    if (!QTest::qWaitFor([&done] { return done.isComplete(); }, 2000))
        return QByteArrayLiteral("<no answer>");
    QByteArray value;
    [](Completion<QByteArray> c, QByteArray& out) -> QCoro::Task<void> { out = co_await c; }(done, value);
    return value;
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
    void dropsTheOldestReportsPastItsCapacity();
};

void ReplyBufferTest::takesReportsOfTheWritesMillisecondOnly() {
    ManualClock clock(1000);
    ReplyBuffer buffer(clock);
    buffer.onInputReport(report("old", 999));
    buffer.onInputReport(report("now", 1000));
    QCOMPARE(answer(buffer.read(1000, Bound)), QByteArray("now"));
}

void ReplyBufferTest::keepsTheSecondReportOfTheSameMillisecondForLater() {
    ManualClock clock(1000);
    ReplyBuffer buffer(clock);
    buffer.onInputReport(report("first", 1000));
    buffer.onInputReport(report("second", 1000));
    QCOMPARE(answer(buffer.read(1000, Bound)), QByteArray("first"));
    QCOMPARE(buffer.bufferedCount(), 1);
    // The next request begins later: the leftover is stale by then.
    const Completion<QByteArray> next = buffer.read(1001, Bound);
    QCOMPARE(buffer.bufferedCount(), 0);
    QCOMPARE(answer(next), QByteArray());
}

void ReplyBufferTest::endsEmptyAndTheLeftReaderSwallowsTheLateReport() {
    ManualClock clock(1000);
    ReplyBuffer buffer(clock);
    QCOMPARE(answer(buffer.read(1000, Bound)), QByteArray());
    buffer.onInputReport(report("late", 1600));
    QCOMPARE(buffer.bufferedCount(), 0);
    const Completion<QByteArray> next = buffer.read(1600, Bound);
    buffer.onInputReport(report("reply", 1601));
    QCOMPARE(answer(next), QByteArray("reply"));
}

void ReplyBufferTest::aSecondReadDropsTheFirstReader() {
    ManualClock clock(1000);
    ReplyBuffer buffer(clock);
    const Completion<QByteArray> first = buffer.read(1000, Bound);
    const Completion<QByteArray> second = buffer.read(1000, Bound);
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
    const Completion<QByteArray> done = buffer.read(1000, Bound);
    QThread::msleep(2 * Bound.count());
    QCOMPARE(answer(done), QByteArray("reply"));
}

void ReplyBufferTest::aReplyStampedPastTheBoundIsNoReply() {
    ManualClock clock(1000);
    ReplyBuffer buffer(clock);
    const Completion<QByteArray> done = buffer.read(1000, Bound);
    buffer.onInputReport(report("too late", 1001 + Bound.count()));
    QVERIFY(done.isComplete());
    QCOMPARE(answer(done), QByteArray());
    QCOMPARE(buffer.bufferedCount(), 0);
}

void ReplyBufferTest::aStaleReportDoesNotAnswerTheWaitingRead() {
    ManualClock clock(1000);
    ReplyBuffer buffer(clock);
    const Completion<QByteArray> done = buffer.read(1000, Bound);
    buffer.onInputReport(report("notification", 999));
    QVERIFY(!done.isComplete());
    buffer.onInputReport(report("reply", 1002));
    QCOMPARE(answer(done), QByteArray("reply"));
}

void ReplyBufferTest::dropsTheOldestReportsPastItsCapacity() {
    ManualClock clock(0);
    ReplyBuffer buffer(clock);
    const int sent = ReplyBuffer::DefaultCapacity + 44;
    for (int i = 0; i < sent; ++i)
        buffer.onInputReport({QByteArray::number(i), 0});
    QCOMPARE(buffer.bufferedCount(), ReplyBuffer::DefaultCapacity);
    QCOMPARE(answer(buffer.read(0, Bound)), QByteArray::number(sent - ReplyBuffer::DefaultCapacity));
}

QTEST_GUILESS_MAIN(ReplyBufferTest)
#include "replybuffertest.moc"
