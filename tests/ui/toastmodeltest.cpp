/*
 * Shows toasts in the list model and follows them as rows through its roles and its insert and
 * remove signals. Tests of plain expiry wait on real timers with short times, while those with a
 * delay drive a manual scheduler, so they can check exact milliseconds without sleeping. The last
 * test feeds maps, as QML would pass them, through rows of given and expected values.
 */
#include "ui/shell/toastmodel.h"

#include "sim/manualscheduler.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class ToastModelTest : public QObject {
    Q_OBJECT

private slots:
    void durationsDefaultTo2000And3000Ms();
    void toastsCloseThemselvesAfterTheirTime();
    void userClosesAToastEarly();
    void delayedToastAppearsLaterForItsWholeTime();
    void closingAWaitingToastCancelsIt();
    void descriptionFromQml_data();
    void descriptionFromQml();
};

void ToastModelTest::durationsDefaultTo2000And3000Ms() {
    // The other tests that wait for a toast to close pass their own times, so the default values
    // are pinned here.
    QCOMPARE(ToastModel::ShortDuration.count(), 2000);
    QCOMPARE(ToastModel::LongDuration.count(), 3000);
}

void ToastModelTest::toastsCloseThemselvesAfterTheirTime() {
    // The first time is for short toasts, the second for long ones. The 180 ms between them leaves
    // room to see the model with one toast gone and the other still there.
    ToastModel toasts(60ms, 240ms);
    // Checks the model's signals and indexes on every change and reports a breach as a failure of
    // this test.
    QAbstractItemModelTester tester(&toasts, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const int brief = toasts.show({.title = QStringLiteral("dpi_updated")});
    const int lasting = toasts.show({.title = QStringLiteral("title"),
                                     .description = QStringLiteral("text"),
                                     .status = ToastDescription::Status::Error,
                                     .duration = ToastDescription::Duration::Long,
                                     .placement = ToastDescription::Placement::BottomRight});
    QVERIFY(brief != lasting);
    QCOMPARE(toasts.count(), 2);
    // Runs the event loop until the count matches or the wait times out; the timers could not fire
    // without it.
    QTRY_COMPARE(toasts.count(), 1);
    QCOMPARE(toasts.index(0).data(ToastModel::IdRole).toInt(), lasting);
    QCOMPARE(toasts.index(0).data(ToastModel::DescriptionRole).toString(), QStringLiteral("text"));
    QCOMPARE(toasts.index(0).data(ToastModel::PlacementRole).toString(), QStringLiteral("bottomRight"));
    QTRY_COMPARE(toasts.count(), 0);
}

void ToastModelTest::userClosesAToastEarly() {
    ToastModel toasts(60ms, 60ms);
    QAbstractItemModelTester tester(&toasts, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const int first = toasts.show({.title = QStringLiteral("a")});
    toasts.show({.title = QStringLiteral("b")});
    toasts.close(first);
    QCOMPARE(toasts.count(), 1);
    QCOMPARE(toasts.index(0).data(ToastModel::TitleRole).toString(), QStringLiteral("b"));
    // Its timer going off later, or a second close, changes nothing.
    QSignalSpy removed(&toasts, &QAbstractItemModel::rowsRemoved);
    toasts.close(first);
    QCOMPARE(removed.count(), 0);
    QTRY_COMPARE(toasts.count(), 0);
    // The spy was made after the first close, so the one removal it sees is that of toast b.
    QCOMPARE(removed.count(), 1);
}

void ToastModelTest::delayedToastAppearsLaterForItsWholeTime() {
    // The delay is longer than the toast's time: the time must start when the toast appears.
    ManualScheduler scheduler;
    ToastModel toasts(150ms, 150ms, scheduler);
    QAbstractItemModelTester tester(&toasts, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&toasts, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&toasts, &QAbstractItemModel::rowsRemoved);
    // The id is handed out while the toast is still waiting, and must be the same one the row
    // carries later; that lets a caller close a toast before it appears.
    const int id = toasts.show({.title = QStringLiteral("dpi_updated"), .delay = 300ms});
    QCOMPARE(toasts.count(), 0);
    // Each step stops 1 ms short of a deadline and then crosses it: no row at 299 ms, a row at
    // 300, still there at 449, gone at 450. Counted from the call to show, the time would have run
    // out at 150 ms, before the toast appeared.
    scheduler.advance(299ms);
    QCOMPARE(inserted.count(), 0);
    scheduler.advance(1ms);
    QCOMPARE(toasts.count(), 1);
    QCOMPARE(toasts.index(0).data(ToastModel::IdRole).toInt(), id);
    scheduler.advance(149ms);
    QCOMPARE(removed.count(), 0);
    scheduler.advance(1ms);
    QCOMPARE(toasts.count(), 0);
}

void ToastModelTest::closingAWaitingToastCancelsIt() {
    ManualScheduler scheduler;
    ToastModel toasts(60ms, 60ms, scheduler);
    QSignalSpy inserted(&toasts, &QAbstractItemModel::rowsInserted);
    const int id = toasts.show({.title = QStringLiteral("a"), .delay = 50ms});
    toasts.close(id);
    // Closing must take the pending work out of the scheduler, not leave it to run later and find
    // nothing to do.
    QCOMPARE(scheduler.waiting(), 0);
    // Well past the 50 ms delay and the 60 ms on screen together, so a toast that was not
    // cancelled would have left an insertion in the spy.
    scheduler.advance(150ms);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(toasts.count(), 0);
}

void ToastModelTest::descriptionFromQml_data() {
    QTest::addColumn<QVariantMap>("given");
    QTest::addColumn<QVariantMap>("shown"); // role name -> value

    // What the roles must give when the map leaves a key out. The keys are role names, since the
    // test looks the values up by them.
    const QVariantMap defaults{{QStringLiteral("status"), QStringLiteral("info")},
                               {QStringLiteral("placement"), QStringLiteral("top")},
                               {QStringLiteral("closable"), true},
                               {QStringLiteral("checkMark"), false},
                               {QStringLiteral("scheme"), QString()},
                               {QStringLiteral("topOffset"), 0}};
    // Keys in changes replace those in defaults and the rest stay. For the row with every field,
    // topOffset stays 0 because notice does not set it.
    const auto with = [&defaults](const QVariantMap& changes) {
        QVariantMap shown = defaults;
        shown.insert(changes);
        return shown;
    };

    QTest::newRow("defaults") << QVariantMap{} << defaults;
    const QVariantMap notice{{QStringLiteral("status"), QStringLiteral("success")},
                             {QStringLiteral("placement"), QStringLiteral("bottomRight")},
                             {QStringLiteral("scheme"), QStringLiteral("blue")},
                             {QStringLiteral("closable"), true},
                             {QStringLiteral("checkMark"), true}};
    QTest::newRow("every field") << notice << with(notice);
    QTest::newRow("not closable, kept below the header")
        << QVariantMap{{QStringLiteral("closable"), false}, {QStringLiteral("topOffset"), 60}}
        << with({{QStringLiteral("closable"), false}, {QStringLiteral("topOffset"), 60}});
    // An unknown name counts as if its key were absent and does not reject the toast: warning
    // gives info, left gives top, and the offset of -5 gives 0.
    QTest::newRow("unknown names and a negative offset fall back")
        << QVariantMap{{QStringLiteral("status"), QStringLiteral("warning")},
                       {QStringLiteral("placement"), QStringLiteral("left")},
                       {QStringLiteral("scheme"), QStringLiteral("purple")},
                       {QStringLiteral("topOffset"), -5}}
        << defaults;
}

void ToastModelTest::descriptionFromQml() {
    QFETCH(QVariantMap, given);
    QFETCH(QVariantMap, shown);
    ToastModel toasts;
    // Added to every row here and checked apart from the table, so the rows list just the fields
    // they vary.
    given.insert(QStringLiteral("title"), QStringLiteral("dpi_updated"));
    given.insert(QStringLiteral("values"), QVariantMap{{QStringLiteral("rate"), 1000}});
    toasts.show(given);
    // No event loop runs between show and the checks, so the toast cannot time out before its
    // roles are read.
    QCOMPARE(toasts.count(), 1);
    const QModelIndex toast = toasts.index(0);
    const QHash<int, QByteArray> roles = toasts.roleNames();
    for (auto role = roles.begin(); role != roles.end(); ++role) {
        const QString name = QString::fromLatin1(role.value());
        // Roles without an expected value, such as the id, are passed over. A key in the table
        // must therefore spell its role name exactly, or its value is not compared.
        if (shown.contains(name))
            QCOMPARE(toast.data(role.key()), shown.value(name));
    }
    QCOMPARE(toast.data(ToastModel::TitleRole).toString(), QStringLiteral("dpi_updated"));
    QCOMPARE(toast.data(ToastModel::ValuesRole).toMap().value(QStringLiteral("rate")).toInt(), 1000);
}

// The timers need an event loop but the model needs no window, so a core application is enough and
// no display is required.
QTEST_GUILESS_MAIN(ToastModelTest)
#include "toastmodeltest.moc"
