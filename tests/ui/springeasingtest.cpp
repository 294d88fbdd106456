/*
 * Checks the spring motion behind the entrance and leave animations at three levels. The
 * closed-form position is compared with a numerical solution of the same spring, the easing curves
 * are compared with the spring at matching times, and the start and end values of each kind of
 * element are compared with worked numbers.
 */
#include "ui/controls/springeasing.h"

#include "ui/controls/entrancepose.h"

#include <QTest>

#include <cmath>

namespace {

// The spring's equation integrated numerically in small steps (fourth-order Runge-Kutta), to check the
// closed form against.
double integrate(const DampedSpring& spring, double seconds) {
    const double dt = 1e-5;
    double x = 0;
    double v = 0;
    const auto acceleration = [&spring](double pos, double vel) {
        // The spring rests at 1 and starts from 0 at no speed, so the 400/30/1 row begins with an
        // acceleration of 400.
        return (-spring.stiffness * (pos - 1) - spring.damping * vel) / spring.mass;
    };
    // Adding dt repeatedly gathers rounding error; stopping half a step early keeps that from
    // adding or losing a step, so 0.02 s takes 2000 steps.
    for (double t = 0; t < seconds - dt / 2; t += dt) {
        const double k1x = v;
        const double k1v = acceleration(x, v);
        const double k2x = v + dt / 2 * k1v;
        const double k2v = acceleration(x + dt / 2 * k1x, v + dt / 2 * k1v);
        const double k3x = v + dt / 2 * k2v;
        const double k3v = acceleration(x + dt / 2 * k2x, v + dt / 2 * k2v);
        const double k4x = v + dt * k3v;
        const double k4v = acceleration(x + dt * k3x, v + dt * k3v);
        // Both x and v change only here, because all four slopes must be taken from the state at
        // the start of the step.
        x += dt / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
        v += dt / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    }
    return x;
}

} // namespace

class SpringEasingTest : public QObject {
    Q_OBJECT

private slots:
    void closedFormSolvesTheSpring_data();
    void closedFormSolvesTheSpring();
    void curvesRunOverTheirDurations();
    void entrancePoses();
};

void SpringEasingTest::closedFormSolvesTheSpring_data() {
    QTest::addColumn<double>("stiffness");
    QTest::addColumn<double>("damping");
    QTest::addColumn<double>("mass");
    // The decay rate, damping / (2 · mass), is 15 per second here and 20 in the next row; over 0.4
    // s and 0.3 s both exponents reach 6.
    QTest::newRow("entrance") << 400.0 << 30.0 << 1.0;
    QTest::newRow("leave") << 700.0 << 40.0 << 1.0;
    // Damping squared equals 4 · stiffness · mass (400 = 400), so the two decay rates coincide and
    // a formula dividing by their difference would fail.
    QTest::newRow("critical") << 100.0 << 20.0 << 1.0;
    QTest::newRow("overdamped") << 100.0 << 50.0 << 2.0;
}

void SpringEasingTest::closedFormSolvesTheSpring() {
    QFETCH(double, stiffness);
    QFETCH(double, damping);
    QFETCH(double, mass);
    const DampedSpring spring{stiffness, damping, mass};
    QCOMPARE(spring.position(0), 0.0);
    for (const double t : {0.02, 0.05, 0.1, 0.2, 0.4})
        QVERIFY2(std::abs(spring.position(t) - integrate(spring, t)) < 1e-7, qPrintable(QString::number(t)));
}

void SpringEasingTest::curvesRunOverTheirDurations() {
    const QEasingCurve entrance = SpringEasing::entrance();
    const QEasingCurve leave = SpringEasing::leave();
    QCOMPARE(entrance.type(), QEasingCurve::Custom);
    QCOMPARE(SpringEasing::EntranceDuration.count(), 400);
    QCOMPARE(SpringEasing::LeaveDuration.count(), 300);
    QCOMPARE(entrance.valueForProgress(0), 0.0);
    // The spring is only near 1 at this time, so the curve must set its end value exactly.
    QCOMPARE(entrance.valueForProgress(1), 1.0);
    QCOMPARE(leave.valueForProgress(1), 1.0);
    // Half-way through the entrance is 0.2 s on its spring; the underdamped spring overshoots first.
    QCOMPARE(entrance.valueForProgress(0.5), SpringEasing::EntranceSpring.position(0.2));
    QCOMPARE(leave.valueForProgress(0.5), SpringEasing::LeaveSpring.position(0.15));
    // Progress 0.6 of 400 ms is 0.24 s, close to the first peak of a 400/30/1 spring.
    QVERIFY(entrance.valueForProgress(0.6) > 1.0);
    // Both have settled to e^-6 of their end when their time is up, where the curve ends at 1.
    QVERIFY(std::abs(entrance.valueForProgress(0.9999) - 1) < 0.004);
    // Progress just under 1 still reads the spring; the 0.004 limit, above e^-6 ≈ 0.0025, also
    // bounds the final jump.
    QVERIFY(std::abs(leave.valueForProgress(0.9999) - 1) < 0.004);
}

void SpringEasingTest::entrancePoses() {
    using Change = EntrancePose::Change;
    const QSizeF size(200, 50);
    const QString shiftX = QStringLiteral("shiftX");
    const QString shiftY = QStringLiteral("shiftY");
    // Each change holds a property, its start and its end. The header starts higher by its bottom
    // edge, 60, not by its height of 50.
    QCOMPARE(EntrancePose::of(QStringLiteral("header"), size, 60, 800), (QList<Change>{{shiftY, -60, 0}}));
    QCOMPARE(EntrancePose::of(QStringLiteral("sidebar"), size, 700, 800), (QList<Change>{{shiftY, 50, 0}}));
    QCOMPARE(EntrancePose::of(QStringLiteral("tab"), size, 100, 800), (QList<Change>{{shiftX, 200, 0}}));
    QCOMPARE(EntrancePose::of(QStringLiteral("mouseKey"), size, 100, 800),
             (QList<Change>{{shiftX, -200, 0}}));
    QCOMPARE(EntrancePose::of(QStringLiteral("content"), size, 100, 800),
             (QList<Change>{{QStringLiteral("opacity"), 0, 1}, {QStringLiteral("scale"), 0.5, 1}}));
    // A footer starts below the window: window height − bottom + height, or its height when that is not
    // above 0.
    QCOMPARE(EntrancePose::of(QStringLiteral("footer"), size, 600, 800), (QList<Change>{{shiftY, 250, 0}}));
    // 800 − 900 + 50 is −50, so the height of 50 is used instead.
    QCOMPARE(EntrancePose::of(QStringLiteral("footer"), size, 900, 800), (QList<Change>{{shiftY, 50, 0}}));
    QVERIFY(EntrancePose::of(QStringLiteral("unknown"), size, 0, 0).isEmpty());
}

QTEST_APPLESS_MAIN(SpringEasingTest)
#include "springeasingtest.moc"
