#include "session/rules/batterywarnings.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// The low-battery warnings as a mouse's readings come in: each threshold warns once, and again only after a
// charge above it.
class BatteryWarningsTest : public QObject {
    Q_OBJECT

private slots:
    void readings_data();
    void readings();
};

namespace {

// A reading written "14" (discharging) or "14+" (charging).
BatteryInfo readingOf(const QString& text) {
    const bool charging = text.endsWith(u'+');
    return {(charging ? text.chopped(1) : text).toInt(), charging ? 1 : 0};
}

} // namespace

void BatteryWarningsTest::readings_data() {
    // The readings in order, and the warnings they give as "level@threshold".
    QTest::addColumn<QString>("readings");
    QTest::addColumn<QString>("warnings");

    QTest::newRow("falling") << u"40 20 16 15 14 10 6 5 4 1"_s << u"15@15 5@5"_s;
    QTest::newRow("no warning while charging") << u"20 14+ 12+ 4+"_s << QString();
    QTest::newRow("the charger pulled out below a threshold") << u"14+ 14"_s << u"14@15"_s;
    QTest::newRow("jitter around the threshold") << u"16 15 16 17 15 14"_s << u"15@15"_s;
    QTest::newRow("charged above it") << u"15 16+ 40+ 40 15"_s << u"15@15 15@15"_s;
    QTest::newRow("charged while nobody watched") << u"12 60 15"_s << u"12@15 15@15"_s;
    QTest::newRow("both thresholds at once") << u"30 3 2"_s << u"3@5"_s;
    QTest::newRow("charged above 5 only") << u"4 10+ 10 5"_s << u"4@5 5@5"_s;
    QTest::newRow("no reading") << u"0 -1 0+"_s << QString();
    QTest::newRow("a reconnect repeats nothing") << u"14 0 14 13"_s << u"14@15"_s;
}

void BatteryWarningsTest::readings() {
    QFETCH(QString, readings);
    QFETCH(QString, warnings);

    BatteryWarnings rule;
    QStringList given;
    for (const QString& reading : readings.split(u' '))
        if (const auto warning = rule.take(readingOf(reading)))
            given << u"%1@%2"_s.arg(warning->level).arg(warning->threshold);
    QCOMPARE(given.join(u' '), warnings);
}

QTEST_GUILESS_MAIN(BatteryWarningsTest)
#include "batterywarningstest.moc"
