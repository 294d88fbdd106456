#include "ui/toastmodel.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class ToastModelTest : public QObject {
    Q_OBJECT

private slots:
    void durationsDefaultTo2000And3000Ms();
    void toastsCloseThemselvesAfterTheirTime();
    void userClosesAToastEarly();
    void statusAndPlacementFallBack();
};

void ToastModelTest::durationsDefaultTo2000And3000Ms() {
    QCOMPARE(ToastModel::ShortDuration.count(), 2000);
    QCOMPARE(ToastModel::LongDuration.count(), 3000);
}

void ToastModelTest::toastsCloseThemselvesAfterTheirTime() {
    ToastModel toasts(60ms, 240ms);
    QAbstractItemModelTester tester(&toasts, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const int brief = toasts.show(QStringLiteral("dpi_updated"));
    const int lasting = toasts.show(QStringLiteral("title"), QStringLiteral("text"), QStringLiteral("error"),
                                    true, QStringLiteral("bottomRight"));
    QVERIFY(brief != lasting);
    QCOMPARE(toasts.count(), 2);
    QTRY_COMPARE(toasts.count(), 1);
    QCOMPARE(toasts.index(0).data(ToastModel::IdRole).toInt(), lasting);
    QCOMPARE(toasts.index(0).data(ToastModel::DescriptionRole).toString(), QStringLiteral("text"));
    QCOMPARE(toasts.index(0).data(ToastModel::PlacementRole).toString(), QStringLiteral("bottomRight"));
    QTRY_COMPARE(toasts.count(), 0);
}

void ToastModelTest::userClosesAToastEarly() {
    ToastModel toasts(60ms, 60ms);
    QAbstractItemModelTester tester(&toasts, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const int first = toasts.show(QStringLiteral("a"));
    toasts.show(QStringLiteral("b"));
    toasts.close(first);
    QCOMPARE(toasts.count(), 1);
    QCOMPARE(toasts.index(0).data(ToastModel::TitleRole).toString(), QStringLiteral("b"));
    // Its timer going off later, or a second close, changes nothing.
    QSignalSpy removed(&toasts, &QAbstractItemModel::rowsRemoved);
    toasts.close(first);
    QCOMPARE(removed.count(), 0);
    QTRY_COMPARE(toasts.count(), 0);
    QCOMPARE(removed.count(), 1);
}

void ToastModelTest::statusAndPlacementFallBack() {
    ToastModel toasts;
    toasts.show(QStringLiteral("a"), {}, QStringLiteral("success"));
    toasts.show(QStringLiteral("b"), {}, QStringLiteral("warning"), false, QStringLiteral("left"));
    QCOMPARE(toasts.index(0).data(ToastModel::StatusRole).toString(), QStringLiteral("success"));
    QCOMPARE(toasts.index(1).data(ToastModel::StatusRole).toString(), QStringLiteral("info"));
    QCOMPARE(toasts.index(1).data(ToastModel::PlacementRole).toString(), QStringLiteral("top"));
}

QTEST_GUILESS_MAIN(ToastModelTest)
#include "toastmodeltest.moc"
