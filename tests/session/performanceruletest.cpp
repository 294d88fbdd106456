/*
 * Checks the rules for editing a mouse's performance record and for the sleep slider with its
 * never-sleep tick. An edit takes a MouseConfig and gives either the whole changed record or an
 * EditRefusal, so the tests compare complete records to see that nothing else moved. SleepSetting
 * keeps state between calls; its test replays a list of steps and gathers the values that would be
 * written to the mouse. Everything runs on plain values, with no device involved.
 */
#include "session/rules/performancesettings.h"
#include "session/rules/sleepsetting.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace PerformanceSettings;

namespace {

// Not the defaults anywhere, so that a test sees every other field pass through.
MouseConfig distinctRecord() {
    MouseConfig config;
    // The rows of fieldWrites that succeed write a value other than the one given here, so an edit
    // that does nothing cannot pass.
    config.light_mode = 2;
    config.report_rate = 1;
    config.dpi_index = 4;
    config.scroll_flag = 1;
    // 52 is even, so its lowest bit, the one line correction uses, starts clear.
    config.sensor_flag = 52;
    config.sleep_light = 25;
    config.wakeup_flag = 0;
    config.move_light_flag = 1;
    return config;
}

using Edit = std::function<ConfigEdit(MouseConfig)>;

// One call on a SleepSetting. The value stays 0 for Toggle, which takes no argument.
struct SleepStep {
    enum Kind { Adopt, Drag, Release, Toggle } kind;
    int value = 0;
};

} // namespace

// Each test pairs with a _data slot, and the test body runs once for each row with its own fresh
// values.
class PerformanceRuleTest : public QObject {
    Q_OBJECT

private slots:
    void fieldWrites_data();
    void fieldWrites();
    void lineCorrection_data();
    void lineCorrection();
    void ratesByConnection_data();
    void ratesByConnection();
    void sleepCard_data();
    void sleepCard();
};

void PerformanceRuleTest::fieldWrites_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<std::optional<EditRefusal>>("refusal");
    QTest::addColumn<MouseConfig>("expected");

    // Builds the expected record from the same start as the edit, with one field replaced through
    // a pointer to member. An edit that touches a second field then differs from it.
    const auto changed = [](auto field, int value) {
        MouseConfig config = distinctRecord();
        config.*field = value;
        return config;
    };
    // An empty refusal means that the row expects a changed record.
    const std::optional<EditRefusal> none;
    const std::optional refused(EditRefusal::OutOfRange);
    const ConnectionKind receiver = ConnectionKind::Receiver;
    const ConnectionKind cable = ConnectionKind::Cable;

    // The slider runs from 0 to 100 with both ends allowed, so the rows take 0 and 100 and then
    // one step beyond each end.
    QTest::newRow("never sleep") << Edit([](auto c) { return withSleepTime(c, 0); }) << none
                                 << changed(&MouseConfig::sleep_light, 0);
    QTest::newRow("longest sleep") << Edit([](auto c) { return withSleepTime(c, 100); }) << none
                                   << changed(&MouseConfig::sleep_light, 100);
    // The empty MouseConfig only fills the column; the test does not look at it when a refusal is
    // expected.
    QTest::newRow("sleep beyond the slider")
        << Edit([](auto c) { return withSleepTime(c, 101); }) << refused << MouseConfig{};
    QTest::newRow("negative sleep") << Edit([](auto c) { return withSleepTime(c, -1); }) << refused
                                    << MouseConfig{};
    QTest::newRow("forward scroll") << Edit([](auto c) { return withScrollDirection(c, 0); }) << none
                                    << changed(&MouseConfig::scroll_flag, 0);
    QTest::newRow("scroll 2") << Edit([](auto c) { return withScrollDirection(c, 2); }) << refused
                              << MouseConfig{};
    QTest::newRow("wake by moving") << Edit([](auto c) { return withWakeUp(c, 1); }) << none
                                    << changed(&MouseConfig::wakeup_flag, 1);
    QTest::newRow("wake 2") << Edit([](auto c) { return withWakeUp(c, 2); }) << refused << MouseConfig{};
    QTest::newRow("light on while moving") << Edit([](auto c) { return withMoveLight(c, 0); }) << none
                                           << changed(&MouseConfig::move_light_flag, 0);
    // The flag fields take 0 and 1 only. A larger number is refused, not cut down to fit.
    QTest::newRow("move light beyond a flag")
        << Edit([](auto c) { return withMoveLight(c, 15); }) << refused << MouseConfig{};
    // The rate is a code and not a frequency: 0 stands for 125 Hz and 3 for 1000 Hz, and codes
    // outside 0 to 3 are refused.
    QTest::newRow("125 Hz on the receiver") << Edit([=](auto c) { return withReportRate(c, 0, receiver); })
                                            << none << changed(&MouseConfig::report_rate, 0);
    QTest::newRow("1000 Hz on the receiver") << Edit([=](auto c) { return withReportRate(c, 3, receiver); })
                                             << none << changed(&MouseConfig::report_rate, 3);
    QTest::newRow("rate code 4") << Edit([=](auto c) { return withReportRate(c, 4, receiver); }) << refused
                                 << MouseConfig{};
    QTest::newRow("rate code -1") << Edit([=](auto c) { return withReportRate(c, -1, receiver); }) << refused
                                  << MouseConfig{};
    // On the cable the reason must be FixedOnCable, although code 0 is itself in range.
    QTest::newRow("cable: nothing written") << Edit([=](auto c) { return withReportRate(c, 0, cable); })
                                            << std::optional(EditRefusal::FixedOnCable) << MouseConfig{};
    // Even the rate that the cable shows is refused, so nothing is written to the record while the
    // mouse is on it.
    QTest::newRow("cable: not even 1000") << Edit([=](auto c) { return withReportRate(c, 3, cable); })
                                          << std::optional(EditRefusal::FixedOnCable) << MouseConfig{};
}

void PerformanceRuleTest::fieldWrites() {
    QFETCH(Edit, edit);
    QFETCH(std::optional<EditRefusal>, refusal);
    QFETCH(MouseConfig, expected);

    const ConfigEdit result = edit(distinctRecord());
    if (refusal) {
        // The kind is checked before std::get, which would throw on the wrong alternative and hide
        // what the edit really returned.
        QVERIFY(std::holds_alternative<EditRefusal>(result));
        QCOMPARE(std::get<EditRefusal>(result), *refusal);
    } else {
        QVERIFY(std::holds_alternative<MouseConfig>(result));
        QCOMPARE(std::get<MouseConfig>(result), expected);
    }
}

void PerformanceRuleTest::lineCorrection_data() {
    QTest::addColumn<int>("sensorFlag");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("written");

    // Line correction is the lowest bit of the flag: 53 is 110101 in binary, and clearing that bit
    // gives 110100, which is 52.
    QTest::newRow("off keeps the other bits") << 53 << false << 52;
    QTest::newRow("on keeps the other bits") << 52 << true << 53;
    QTest::newRow("on stays on") << 53 << true << 53;
    // All bits but the lowest are set in 254, so an edit that subtracted 1 instead of clearing the
    // bit would give 253.
    QTest::newRow("off stays off") << 254 << false << 254;
    QTest::newRow("on from nothing") << 0 << true << 1;
}

void PerformanceRuleTest::lineCorrection() {
    QFETCH(int, sensorFlag);
    QFETCH(bool, enabled);
    QFETCH(int, written);

    MouseConfig record = distinctRecord();
    record.sensor_flag = sensorFlag;
    // Copied after the flag is set, so the two records differ in sensor_flag alone, or not at all
    // when the row expects no change.
    MouseConfig expected = record;
    expected.sensor_flag = written;
    QCOMPARE(withLineCorrection(record, enabled), expected);
}

void PerformanceRuleTest::ratesByConnection_data() {
    QTest::addColumn<ConnectionKind>("connection");
    QTest::addColumn<int>("reportRate");
    QTest::addColumn<QList<int>>("offered");
    QTest::addColumn<int>("shown");

    // The record says 0 but 3 is shown: on the cable the stored rate is ignored for display, not
    // corrected.
    QTest::newRow("cable: 1000 only, whatever the record")
        << ConnectionKind::Cable << 0 << QList<int>{3} << 3;
    QTest::newRow("receiver: the record's among four")
        << ConnectionKind::Receiver << 1 << QList<int>{0, 1, 2, 3} << 1;
    // Until the connection is known, the rates are offered as for the receiver.
    QTest::newRow("before the initial reads") << ConnectionKind::NotRead << 2 << QList<int>{0, 1, 2, 3} << 2;
}

void PerformanceRuleTest::ratesByConnection() {
    QFETCH(ConnectionKind, connection);
    QFETCH(int, reportRate);
    QFETCH(QList<int>, offered);
    QFETCH(int, shown);
    QCOMPARE(offeredReportRates(connection), offered);
    QCOMPARE(shownReportRate(reportRate, connection), shown);
}

void PerformanceRuleTest::sleepCard_data() {
    QTest::addColumn<QList<SleepStep>>("steps");
    QTest::addColumn<QList<int>>("writes");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("remembered");
    QTest::addColumn<bool>("neverSleep");

    using S = SleepStep;
    // A record of 0 means never sleep and leaves no time to come back to, so unticking uses 10,
    // the value a new SleepSetting remembers.
    QTest::newRow("never-sleep record, unticked: the starting 10")
        << QList<S>{{S::Adopt, 0}, {S::Toggle}} << QList<int>{10} << 10 << 10 << false;
    // Ticking writes 0 and unticking writes the remembered 30 again.
    QTest::newRow("released at 30, ticked, unticked")
        << QList<S>{{S::Release, 30}, {S::Toggle}, {S::Toggle}} << QList<int>{30, 0, 30} << 30 << 30 << false;
    // Releasing at 0 sets the remembered time back to 10; the 25 taken from the record is not
    // kept.
    QTest::newRow("released at 0 ticks, remembers 10")
        << QList<S>{{S::Adopt, 25}, {S::Release, 0}} << QList<int>{0} << 0 << 10 << true;
    // Adopting a record writes nothing, yet its 25 is remembered while the user has not released
    // the slider at a value.
    QTest::newRow("first record remembered")
        << QList<S>{{S::Adopt, 25}, {S::Toggle}, {S::Toggle}} << QList<int>{0, 25} << 25 << 25 << false;
    // The later record moves the slider to 45 but does not replace the remembered 30, so ticking
    // and unticking ends at 30.
    QTest::newRow("user's value outlives later records")
        << QList<S>{{S::Release, 30}, {S::Adopt, 45}, {S::Toggle}, {S::Toggle}} << QList<int>{30, 0, 30} << 30
        << 30 << false;
    // Remembering 200 as it is would make unticking write a time beyond the slider, so 100 is
    // remembered in its place.
    QTest::newRow("a record past the slider's end: unticking brings back its end")
        << QList<S>{{S::Adopt, 200}, {S::Toggle}, {S::Toggle}} << QList<int>{0, 100} << 100 << 100 << false;
    // The card follows the drag, value and tick alike, but only a release writes and changes the
    // remembered time.
    QTest::newRow("dragging writes nothing") << QList<S>{{S::Drag, 0}} << QList<int>{} << 0 << 10 << true;
    QTest::newRow("dragging off 0 unticks")
        << QList<S>{{S::Adopt, 0}, {S::Drag, 7}} << QList<int>{} << 7 << 10 << false;
}

void PerformanceRuleTest::sleepCard() {
    QFETCH(QList<SleepStep>, steps);
    QFETCH(QList<int>, writes);
    QFETCH(int, value);
    QFETCH(int, remembered);
    QFETCH(bool, neverSleep);

    // A new object for each row, because the remembered time would otherwise carry over from the
    // row before.
    SleepSetting setting;
    QList<int> written;
    for (const SleepStep& step : steps) {
        switch (step.kind) {
        case SleepStep::Adopt:
            setting.adopt(step.value);
            break;
        case SleepStep::Drag:
            setting.drag(step.value);
            break;
        case SleepStep::Release:
            // release and toggleNeverSleep return the value to write to the mouse. The other two
            // steps add nothing, which is how the test sees that they write nothing.
            written.append(setting.release(step.value));
            break;
        case SleepStep::Toggle:
            written.append(setting.toggleNeverSleep());
            break;
        }
    }
    // Compares order and number of the writes, so a repeated or superfluous write fails even when
    // the final value is right.
    QCOMPARE(written, writes);
    QCOMPARE(setting.value(), value);
    QCOMPARE(setting.remembered(), remembered);
    QCOMPARE(setting.neverSleep(), neverSleep);
}

QTEST_GUILESS_MAIN(PerformanceRuleTest)
#include "performanceruletest.moc"
