#include "ui/starfield/starfieldsimulation.h"

#include <QTest>

#include <cmath>

namespace {

// Random numbers from a fixed cycle, so every run draws the same field.
StarfieldSimulation::Random cycle(QList<double> values) {
    auto next = std::make_shared<qsizetype>(0);
    return [values, next] { return values.at((*next)++ % values.size()); };
}

using Particle = StarfieldSimulation::Particle;

Particle still(double x, double y) {
    Particle p;
    p.x = x;
    p.y = y;
    return p;
}

} // namespace

class StarfieldSimulationTest : public QObject {
    Q_OBJECT

private slots:
    void resizeCreatesTheFieldFromRandomNumbers();
    void zeroSizeCreatesNothing();
    void particlesWrapAtTheEdges_data();
    void particlesWrapAtTheEdges();
    void pointerPullsNearParticlesOnly();
    void speedDecaysAndHueTurns();
    void twinkleStartsAfterFiveStillSecondsAndStopsOnMove();
    void resizeDuringTwinkleGivesNonTwinklingParticles();
    void nebulaeTurnByTheirSpeed();
};

void StarfieldSimulationTest::resizeCreatesTheFieldFromRandomNumbers() {
    StarfieldSimulation field(cycle({0.25, 0.75}), 0);
    field.resize(800, 400);
    QCOMPARE(field.particles().size(), 600);
    QCOMPARE(field.nebulae().size(), 3);
    // Drawn in field order: x, y, size, speedX, speedY, hue, opacity, twinkleSpeed, direction.
    const Particle& p = field.particles().first();
    QCOMPARE(p.x, 0.25 * 800);
    QCOMPARE(p.y, 0.75 * 400);
    QCOMPARE(p.size, 0.25 * 4 + 1);
    QCOMPARE(p.speedX, (0.75 - 0.5) * 0.8);
    QCOMPARE(p.speedY, (0.25 - 0.5) * 0.8);
    QCOMPARE(p.hue, 0.75 * 360);
    QCOMPARE(p.opacity, 0.25 * 0.8 + 0.2);
    QCOMPARE(p.twinkleSpeed, 0.75 * 0.03 + 0.01);
    QCOMPARE(p.twinkleDirection, false); // 0.25 is not above 0.5
    QVERIFY(!p.twinkle);
    for (const StarfieldSimulation::Nebula& n : field.nebulae()) {
        QVERIFY(n.radius >= 50 && n.radius < 150);
        QVERIFY(std::abs(n.speed) <= 0.0005);
    }
}

void StarfieldSimulationTest::zeroSizeCreatesNothing() {
    StarfieldSimulation field(cycle({0.5}), 0);
    field.resize(0, 300);
    QVERIFY(field.particles().isEmpty());
    field.resize(300, 300);
    field.resize(300, 0);
    // A size record with a zero side keeps the particles that were there.
    QCOMPARE(field.particles().size(), 600);
}

void StarfieldSimulationTest::particlesWrapAtTheEdges_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("speedX");
    QTest::addColumn<double>("speedY");
    QTest::addColumn<double>("wrappedX");
    QTest::addColumn<double>("wrappedY");
    QTest::newRow("left") << 0.5 << 50.0 << -1.0 << 0.0 << 200.0 << 50.0;
    QTest::newRow("right") << 199.5 << 50.0 << 1.0 << 0.0 << 0.0 << 50.0;
    QTest::newRow("top") << 50.0 << 0.2 << 0.0 << -0.5 << 50.0 << 100.0;
    QTest::newRow("bottom") << 50.0 << 99.9 << 0.0 << 0.5 << 50.0 << 0.0;
    QTest::newRow("corner") << 0.1 << 99.9 << -0.5 << 0.5 << 200.0 << 0.0;
    QTest::newRow("exactly on the edge stays") << 199.0 << 99.0 << 1.0 << 1.0 << 200.0 << 100.0;
}

void StarfieldSimulationTest::particlesWrapAtTheEdges() {
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, speedX);
    QFETCH(double, speedY);
    QFETCH(double, wrappedX);
    QFETCH(double, wrappedY);
    StarfieldSimulation field(cycle({0.5}), 0);
    field.resize(200, 100);
    // The pointer starts at (0, 0); out of reach, it pulls nothing.
    field.movePointer(-1000, -1000, 0);
    Particle p = still(x, y);
    p.speedX = speedX;
    p.speedY = speedY;
    field.particles() = {p};
    field.step(1);
    QCOMPARE(field.particles().first().x, wrappedX);
    QCOMPARE(field.particles().first().y, wrappedY);
}

void StarfieldSimulationTest::pointerPullsNearParticlesOnly() {
    StarfieldSimulation field(cycle({0.5}), 0);
    field.resize(1000, 1000);
    field.movePointer(500, 500, 0);
    // 60 right of and 80 below the pointer: 100 away, just outside; then 99.9 away, inside.
    field.particles() = {still(560, 580), still(500 + 99.9, 500), still(500, 400 + 0.05)};
    field.step(1);
    const QList<Particle>& ps = field.particles();
    QCOMPARE(ps.at(0).speedX, 0.0);
    QCOMPARE(ps.at(0).speedY, 0.0);
    // Pushed by 0.2 along the direction to the pointer, moved, then slowed by 0.99.
    QCOMPARE(ps.at(1).speedX, -0.2 * 0.99);
    QVERIFY(std::abs(ps.at(1).speedY) < 1e-12);
    QCOMPARE(ps.at(1).x, 500 + 99.9 - 0.2);
    QVERIFY(std::abs(ps.at(2).speedX) < 1e-12);
    QCOMPARE(ps.at(2).speedY, 0.2 * 0.99);
}

void StarfieldSimulationTest::speedDecaysAndHueTurns() {
    StarfieldSimulation field(cycle({0.5}), 0);
    field.resize(1000, 1000);
    field.movePointer(-1000, -1000, 0);
    Particle p = still(100, 100);
    p.speedX = 0.4;
    p.speedY = -0.2;
    p.hue = 359.95;
    field.particles() = {p};
    field.step(1);
    field.step(2);
    const Particle& moved = field.particles().first();
    QCOMPARE(moved.x, 100 + 0.4 + 0.4 * 0.99);
    QCOMPARE(moved.speedX, 0.4 * 0.99 * 0.99);
    QCOMPARE(moved.speedY, -0.2 * 0.99 * 0.99);
    QVERIFY(std::abs(moved.hue - 0.15) < 1e-9);
}

void StarfieldSimulationTest::twinkleStartsAfterFiveStillSecondsAndStopsOnMove() {
    // The fixed draw 0.2 is below the 30 % share, so every particle is chosen when the phase starts.
    StarfieldSimulation field(cycle({0.2}), 1000);
    field.resize(300, 300);
    field.step(6000);
    QVERIFY(!field.twinkling()); // exactly 5000 ms still is not yet more than 5000
    field.step(6001);
    QVERIFY(field.twinkling());
    QVERIFY(field.particles().first().twinkle);

    Particle& first = field.particles().first();
    first.opacity = 0.8;
    first.twinkleSpeed = 0.01;
    first.twinkleDirection = true;
    QCOMPARE(field.alpha(first, 50), 0.8 * (0.5 + 0.5 * std::sin(0.5)));
    first.twinkleDirection = false;
    QCOMPARE(field.alpha(first, 50), 0.8 * (0.5 + 0.5 * std::cos(0.5)));

    field.movePointer(-1000, -1000, 7000);
    field.step(7001);
    QVERIFY(!field.twinkling());
    // The choice stays with the particles but shows only while the phase is on.
    QVERIFY(field.particles().first().twinkle);
    QCOMPARE(field.alpha(field.particles().first(), 50), field.particles().first().opacity);

    field.step(12000);
    QVERIFY(!field.twinkling());
    field.step(12001);
    QVERIFY(field.twinkling());
}

void StarfieldSimulationTest::resizeDuringTwinkleGivesNonTwinklingParticles() {
    StarfieldSimulation field(cycle({0.2}), 0);
    field.resize(300, 300);
    field.step(5001);
    QVERIFY(field.twinkling());
    field.resize(300, 300);
    QCOMPARE(field.particles().size(), 600);
    QVERIFY(field.twinkling());
    field.step(5002);
    // The phase is still on, so no new choice is drawn until a move and another rest.
    for (const Particle& p : field.particles())
        QVERIFY(!p.twinkle);
    field.movePointer(-1000, -1000, 5003);
    field.step(5004);
    field.step(10004);
    QVERIFY(field.particles().first().twinkle);
}

void StarfieldSimulationTest::nebulaeTurnByTheirSpeed() {
    StarfieldSimulation field(cycle({0.9, 0.1, 0.3, 0.7}), 0);
    field.resize(100, 100);
    const QList<StarfieldSimulation::Nebula> before = field.nebulae();
    field.step(1);
    for (qsizetype i = 0; i < before.size(); ++i)
        QCOMPARE(field.nebulae().at(i).rotation, before.at(i).rotation + before.at(i).speed);
}

QTEST_APPLESS_MAIN(StarfieldSimulationTest)
#include "starfieldsimulationtest.moc"
