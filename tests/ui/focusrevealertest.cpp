#include "ui/shell/focusrevealer.h"

#include <QtTest>

// Where a scrolling area stands to show the control the keyboard moved to.
class FocusRevealerTest : public QObject {
    Q_OBJECT

private slots:
    void offsetShowing_data();
    void offsetShowing();
};

void FocusRevealerTest::offsetShowing_data() {
    QTest::addColumn<qreal>("start");
    QTest::addColumn<qreal>("length");
    QTest::addColumn<qreal>("offset");
    QTest::addColumn<qreal>("shown");
    // A view of 100 over content of 500.
    QTest::newRow("in sight: stays") << 120.0 << 30.0 << 100.0 << 100.0;
    QTest::newRow("below: just far enough for its end") << 230.0 << 30.0 << 100.0 << 160.0;
    QTest::newRow("above: its beginning at the top") << 40.0 << 30.0 << 100.0 << 40.0;
    QTest::newRow("longer than the view: its beginning") << 150.0 << 180.0 << 0.0 << 150.0;
    QTest::newRow("at the content's end: no further") << 470.0 << 30.0 << 0.0 << 400.0;
    QTest::newRow("before the content's start: no further back") << -10.0 << 30.0 << 50.0 << 0.0;
}

void FocusRevealerTest::offsetShowing() {
    QFETCH(qreal, start);
    QFETCH(qreal, length);
    QFETCH(qreal, offset);
    QFETCH(qreal, shown);
    QCOMPARE(FocusRevealer::offsetShowing(start, length, offset, 100, 500), shown);
    // Content no longer than the view never scrolls.
    QCOMPARE(FocusRevealer::offsetShowing(start, length, 0, 100, 80), 0.0);
}

QTEST_GUILESS_MAIN(FocusRevealerTest)
#include "focusrevealertest.moc"
