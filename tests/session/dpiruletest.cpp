/*
 * These tests check the rules behind the DPI tab: free functions take a tab state and return the
 * next one, some with a mouse record to commit or a warning, and a filter turns level reports into
 * notices. Nothing here needs a window or a mouse, so each case is plain input and output. Qt Test
 * calls a slot ending in _data first, then runs the slot of the same name once per row, which
 * fetches its columns by name. Most cases start from modelTab and compare the resulting state, the
 * committed record, or both with values worked out by hand.
 */
#include "dpirecord.h"
#include "session/rules/dpichangefilter.h"
#include "session/rules/dpirules.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A level's name and index come from its position and the two colours are the same throughout, so
// two lists built here differ only in their values and length.
QList<DpiLevel> levelsOf(const QList<int>& values) {
    QList<DpiLevel> levels;
    for (int index = 0; index < values.size(); ++index)
        levels.append({QString::number(index), index, values.at(index), u"#112233"_s, u"#1122331a"_s});
    return levels;
}

// The order is kept, so comparing the result with a plain list also checks how the levels were
// sorted.
QList<int> valuesOf(const QList<DpiLevel>& levels) {
    QList<int> values;
    for (const DpiLevel& level : levels)
        values.append(level.dpiValue);
    return values;
}

// Rows refer to these by position (index 1 is 1200, index 4 is 6400), and the sorting cases count
// on their ascending order. A change here shifts expected values all through the class.
const QList<int> ModelValues{800, 1200, 1600, 3200, 6400, 12000};

// The range brings its own slider marks, which are kept as they are. Its limits, 200 and 12000,
// are the ones the commit rows clamp to.
DpiRange modelRange(int defaultCount = 6, int defaultSelected = 1) {
    return {200, 12000, defaultCount, defaultSelected, {200, 1000, 12000}};
}

// The tab after the model description: the supported model's levels and range.
DpiTabState modelTab(const QList<int>& values = ModelValues, int count = 6, int selected = 1) {
    // Count and selection are then set directly, past the rules that normally limit them, and the
    // slider value does not follow. With selected = 4 the state points at 6400, but a test must
    // not take the slider to be there yet.
    DpiTabState state = takeModelLevels({}, levelsOf(values), modelRange());
    state.count = count;
    state.selected = selected;
    return state;
}

} // namespace

class DpiRuleTest : public QObject {
    Q_OBJECT

private slots:
    void sliderMarks_data();
    void sliderMarks();
    void adoptConfig_data();
    void adoptConfig();
    void followMouseLevel_data();
    void followMouseLevel();
    void dragKeepsTheMinimum();
    void chooseLevel();
    void commitValue_data();
    void commitValue();
    void commitWithoutLevelsOrRecord();
    void valueFromText_data();
    void valueFromText();
    void restoreDefaults_data();
    void restoreDefaults();
    void restoreRefusals();
    void noticeContent_data();
    void noticeContent();
    void noticeThrottle();
};

void DpiRuleTest::sliderMarks_data() {
    QTest::addColumn<DpiRange>("range");
    QTest::addColumn<QList<int>>("marks");

    // The expected marks for a range that ends at 12000 or below and has none of its own. They do
    // not depend on the limits: 400 to 8000 still gets 200 at the start and 12000 at the end.
    const QList<int> fixed{200, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000, 12000};
    QTest::newRow("own marks kept") << DpiRange{400, 16000, 6, 2, {400, 16000}} << QList<int>{400, 16000};
    QTest::newRow("up to 12000: fixed") << DpiRange{200, 12000, 6, 2, {}} << fixed;
    QTest::newRow("fixed whatever the min") << DpiRange{400, 8000, 5, 1, {}} << fixed;
    // From 200 in steps of 4000 comes 4200, 8200 and 12200; the next, 16200, would pass the
    // maximum, so 16000 closes the list instead.
    QTest::newRow("above 12000: steps of 4000 from min")
        << DpiRange{200, 16000, 6, 2, {}} << QList<int>{200, 4200, 8200, 12200, 16000};
    // Here the last step lands on the maximum itself, which must appear once and not be added
    // again as the closing mark.
    QTest::newRow("exact steps") << DpiRange{4000, 16000, 6, 2, {}} << QList<int>{4000, 8000, 12000, 16000};
    QTest::newRow("one point") << DpiRange{20000, 20000, 6, 2, {}} << QList<int>{20000};
}

void DpiRuleTest::sliderMarks() {
    QFETCH(DpiRange, range);
    QFETCH(QList<int>, marks);
    QCOMPARE(withSliderMarks(range).sliderMarks, marks);
    // Taking over a model must fill in the marks as well, even when it brings no levels.
    QCOMPARE(takeModelLevels({}, {}, range).range.sliderMarks, marks);
}

void DpiRuleTest::adoptConfig_data() {
    QTest::addColumn<DpiTabState>("before");
    QTest::addColumn<MouseConfig>("record");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("slider");

    // Each value differs from the model's at the same position, so a level that was not taken over
    // shows up in the comparison.
    const QList<int> read{400, 900, 1800, 3600, 7200, 10000};
    QTest::newRow("record taken over") << modelTab() << dpiRecord(read, 6, 2) << 6 << 2 << read << 1800;
    // The count is raised to 1 before the index is limited by it, so index 3 falls back to 0 and
    // the slider shows 400.
    QTest::newRow("count 0 shows one level") << modelTab() << dpiRecord(read, 0, 3) << 1 << 0 << read << 400;
    QTest::newRow("index beyond the count: last shown")
        << modelTab() << dpiRecord(read, 4, 5) << 4 << 3 << read << 3600;
    QTest::newRow("negative index") << modelTab() << dpiRecord(read, 6, -1) << 6 << 0 << read << 400;
    // A 0 in the record means no value for that level: positions 1 and 3 keep the model's 1200 and
    // 3200, and the selected level 1 shows 1200.
    QTest::newRow("value 0 keeps the level's")
        << modelTab() << dpiRecord({400, 0, 1800, 0, 7200, 10000}, 6, 1) << 6 << 1
        << QList<int>{400, 1200, 1800, 3200, 7200, 10000} << 1200;
    // The count 9 is kept as read, but the selection is held by the list too: 8 is within the
    // count, yet only indexes 0 to 5 exist, so it becomes 5 with 10000.
    QTest::newRow("count beyond the list: selection stays on a level")
        << modelTab() << dpiRecord(read, 9, 8) << 9 << 5 << read << 10000;
    // Count and selection are still taken over and limited, 4 becoming 2, but the record's values
    // create no levels, and the slider shows 800 instead of the record's 1800.
    QTest::newRow("before the model: no level values")
        << DpiTabState{} << dpiRecord(read, 3, 4) << 3 << 2 << QList<int>{} << 800;
}

void DpiRuleTest::adoptConfig() {
    QFETCH(DpiTabState, before);
    QFETCH(MouseConfig, record);
    QFETCH(int, count);
    QFETCH(int, selected);
    QFETCH(QList<int>, values);
    QFETCH(int, slider);

    // The leading :: picks the free function. Without it the name would find this slot, which
    // takes no arguments.
    const DpiTabState after = ::adoptConfig(before, record);
    QCOMPARE(after.count, count);
    QCOMPARE(after.selected, selected);
    QCOMPARE(valuesOf(after.levels), values);
    QCOMPARE(after.sliderValue, slider);
    QCOMPARE(after.editValue, slider);
    // The range belongs to the model, so a record read from the mouse must leave it alone.
    QCOMPARE(after.range, before.range);
}

void DpiRuleTest::followMouseLevel_data() {
    QTest::addColumn<DpiTabState>("before");
    QTest::addColumn<int>("mouseDpi");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("slider");

    QTest::newRow("reported level") << modelTab() << 3 << 3 << 3200;
    QTest::newRow("beyond the list") << modelTab() << 7 << 5 << 12000;
    // With three levels shown, a reported 4 ends on index 2, although the list has a level at
    // index 4.
    QTest::newRow("beyond the count") << modelTab(ModelValues, 3) << 4 << 2 << 1600;
    QTest::newRow("negative") << modelTab() << -1 << 0 << 800;
    // Without levels the reported 4 is not taken over; the selection is 2 and the slider 2400.
    QTest::newRow("no levels yet: nothing") << DpiTabState{} << 4 << 2 << 2400;
}

void DpiRuleTest::followMouseLevel() {
    QFETCH(DpiTabState, before);
    QFETCH(int, mouseDpi);
    QFETCH(int, selected);
    QFETCH(int, slider);

    const DpiTabState after = ::followMouseLevel(before, mouseDpi);
    QCOMPARE(after.selected, selected);
    QCOMPARE(after.sliderValue, slider);
    QCOMPARE(after.editValue, slider);
    // A report from the mouse moves the selection and the shown value, never the stored level
    // values.
    QCOMPARE(after.levels, before.levels);
}

void DpiRuleTest::dragKeepsTheMinimum() {
    QCOMPARE(dragSlider(modelTab(), 100).sliderValue, 200);
    const DpiTabState dragged = dragSlider(modelTab(), 5000);
    QCOMPARE(dragged.editValue, 5000);
    // Dragging changes only the value on display. The levels change when it is committed, so a
    // drag can pass through many values without reordering the list.
    QCOMPARE(dragged.levels, modelTab().levels);
}

void DpiRuleTest::chooseLevel() {
    const MouseConfig record = dpiRecord(ModelValues, 5, 1);
    const auto chosen = ::chooseLevel(modelTab(ModelValues, 5), 4, record);
    QVERIFY(std::holds_alternative<DpiTabChange>(chosen));
    const DpiTabChange& change = std::get<DpiTabChange>(chosen);
    QCOMPARE(change.state.selected, 4);
    QCOMPARE(change.state.sliderValue, 6400);
    // The commit is the whole record with the index alone replaced; any other changed field would
    // fail the comparison.
    MouseConfig expected = record;
    expected.dpi_index = 4;
    QCOMPARE(change.commit, expected);

    // Without a record the selection still moves, but there is nothing to commit.
    const auto offline = ::chooseLevel(modelTab(), 2, std::nullopt);
    QCOMPARE(std::get<DpiTabChange>(offline).state.selected, 2);
    QVERIFY(!std::get<DpiTabChange>(offline).commit);

    // With five levels shown, 5 is in the list but hidden, while -1 and 6 are outside it. A choice
    // like these is refused, whereas an index reported by the mouse is moved to the nearest shown
    // level.
    for (const int hidden : {5, -1, 6}) {
        const auto refused = ::chooseLevel(modelTab(ModelValues, 5), hidden, record);
        QVERIFY(std::holds_alternative<EditRefusal>(refused));
        QCOMPARE(std::get<EditRefusal>(refused), EditRefusal::NoSuchLevel);
    }
}

void DpiRuleTest::commitValue_data() {
    QTest::addColumn<DpiTabState>("before");
    QTest::addColumn<double>("value");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("committed");

    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    // Level 1 is selected, so 5000 replaces 1200. Sorting puts it between 3200 and 6400, and the
    // selection follows it from index 1 to 3.
    QTest::newRow("moves to where the value lands")
        << modelTab() << 5000.0 << QList<int>{800, 1600, 3200, 5000, 6400, 12000} << 3 << 5000;
    // Replacing 6400 at index 4 gives 1600 at both index 2 and 3 after sorting. The selection goes
    // to the first of them.
    QTest::newRow("equal value: first level holding it")
        << modelTab(ModelValues, 6, 4) << 1600.0 << QList<int>{800, 1200, 1600, 1600, 3200, 12000} << 2
        << 1600;
    // The values stay the same, but a record must still be returned, so this is not treated as
    // nothing to do.
    QTest::newRow("unchanged value still commits")
        << modelTab(ModelValues, 6, 2) << 1600.0 << ModelValues << 2 << 1600;
    // NaN has no place in an order and cannot be rounded to an int, so it must become the minimum,
    // 200, before the list is sorted.
    QTest::newRow("not a number: the minimum") << modelTab(ModelValues, 6, 2) << notANumber
                                               << QList<int>{200, 800, 1200, 3200, 6400, 12000} << 0 << 200;
    // 20000 is cut to 12000 and replaces 800. Two levels then hold 12000, at index 4 and 5, and
    // the first is selected.
    QTest::newRow("above the range") << modelTab(ModelValues, 6, 0) << 20000.0
                                     << QList<int>{1200, 1600, 3200, 6400, 12000, 12000} << 4 << 12000;
    QTest::newRow("below the range") << modelTab(ModelValues, 6, 3) << 100.0
                                     << QList<int>{200, 800, 1200, 1600, 6400, 12000} << 0 << 200;
    // Rounded to the nearest whole number, not cut off: 1234.6 gives 1235.
    QTest::newRow("fraction rounded") << modelTab(ModelValues, 6, 1) << 1234.6
                                      << QList<int>{800, 1235, 1600, 3200, 6400, 12000} << 1 << 1235;
    // A hidden level holding a smaller value: sorting it in would select a level that is not shown.
    QTest::newRow("only shown levels sorted") << modelTab({400, 800, 1600, 2400, 3200, 500}, 5, 0) << 5000.0
                                              << QList<int>{800, 1600, 2400, 3200, 5000, 500} << 4 << 5000;
    // An empty range gives no usable limits, yet 50000 still ends at 12000. It replaces 1200, and
    // the first of the two 12000 levels, index 4, is selected.
    DpiTabState unloaded = modelTab();
    unloaded.range = {};
    QTest::newRow("range without limits: built-in ones")
        << unloaded << 50000.0 << QList<int>{800, 1600, 3200, 6400, 12000, 12000} << 4 << 12000;
}

void DpiRuleTest::commitValue() {
    QFETCH(DpiTabState, before);
    QFETCH(double, value);
    QFETCH(QList<int>, values);
    QFETCH(int, selected);
    QFETCH(int, committed);

    // The record matches the state beforehand, so whatever differs in the committed one comes from
    // this commit.
    const MouseConfig record = dpiRecord(valuesOf(before.levels), before.count, before.selected);
    const DpiTabChange change = commitDpiValue(before, value, record);
    QCOMPARE(valuesOf(change.state.levels), values);
    QCOMPARE(change.state.selected, selected);
    QCOMPARE(change.state.sliderValue, committed);
    QCOMPARE(change.state.editValue, committed);
    QVERIFY(change.state.selected < change.state.count);

    // Sorting can move several levels at once, so the record must carry the complete new order and
    // index, not just the edited value.
    MouseConfig expected = dpiRecord(values, before.count, selected);
    QCOMPARE(change.commit, expected);
    QVERIFY(change.warning.isEmpty());
}

void DpiRuleTest::commitWithoutLevelsOrRecord() {
    const DpiTabChange offline = commitDpiValue(modelTab(), 5000, std::nullopt);
    QCOMPARE(valuesOf(offline.state.levels), (QList<int>{800, 1600, 3200, 5000, 6400, 12000}));
    QVERIFY(!offline.commit);

    // Even with a record at hand nothing is committed here: without levels there is none the value
    // could belong to, so it only stays in the edit field.
    const DpiTabChange empty = commitDpiValue(DpiTabState{}, 3000, dpiRecord(ModelValues));
    QCOMPARE(empty.state.editValue, 3000);
    QVERIFY(empty.state.levels.isEmpty());
    QVERIFY(!empty.commit);
}

void DpiRuleTest::valueFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value"); // NaN: not a number

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("digits") << u"3200"_s << 3200.0;
    // Blanks are dropped inside the number as well as around it, tabs and line breaks included.
    QTest::newRow("pasted with blanks") << u" 3 200\t\n"_s << 3200.0;
    // What a Chinese input method in its full-width mode types.
    QTest::newRow("full-width digits and blank") << u"３２\u3000００"_s << 3200.0;
    // Parsing does not apply the limits. That is left to commitDpiValue, which is why a negative
    // number passes here too.
    QTest::newRow("beyond the range, kept for the clamp") << u"99999"_s << 99999.0;
    QTest::newRow("negative") << u"-5"_s << -5.0;
    QTest::newRow("fraction") << u"1600.6"_s << 1600.6;
    QTest::newRow("empty") << QString() << nan;
    QTest::newRow("blanks only") << u"   "_s << nan;
    QTest::newRow("letters") << u"12k"_s << nan;
    // Number parsers commonly accept "inf" and "nan". An infinite value must come out as NaN here,
    // like other text that is no usable number.
    QTest::newRow("infinite") << u"inf"_s << nan;
    QTest::newRow("not a number spelled") << u"nan"_s << nan;
}

void DpiRuleTest::valueFromText() {
    QFETCH(QString, text);
    QFETCH(double, value);
    const double parsed = dpiFromText(text);
    // NaN is not equal to itself under ==, so rows expecting it are recognised with isnan. The
    // message shows which number came out instead.
    if (std::isnan(value))
        QVERIFY2(std::isnan(parsed), qPrintable(QString::number(parsed)));
    else
        QCOMPARE(parsed, value);
}

void DpiRuleTest::restoreDefaults_data() {
    QTest::addColumn<QList<int>>("defaults");
    QTest::addColumn<DpiRange>("info");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected");

    QTest::newRow("supported model") << ModelValues << modelRange(6, 1) << 6 << 1;
    // The sixth level is hidden by the count but still restored, so 8000 must be in both the list
    // and the record.
    QTest::newRow("five of six levels")
        << QList<int>{400, 800, 1600, 2400, 3200, 8000} << modelRange(5, 1) << 5 << 1;
    // The count is cut to the six levels there are, unlike adoptConfig, which keeps a count of 9
    // from the mouse.
    QTest::newRow("count beyond the levels") << ModelValues << modelRange(9, 1) << 6 << 1;
    QTest::newRow("count 0") << ModelValues << modelRange(0, 0) << 1 << 0;
    // The count is settled first and then limits the selection: with three shown, 4 becomes 2.
    QTest::newRow("selection beyond the count") << ModelValues << modelRange(3, 4) << 3 << 2;
    QTest::newRow("negative selection") << ModelValues << modelRange(6, -2) << 6 << 0;
}

void DpiRuleTest::restoreDefaults() {
    QFETCH(QList<int>, defaults);
    QFETCH(DpiRange, info);
    QFETCH(int, count);
    QFETCH(int, selected);

    // Values and count differ from those in the rows, so anything left over from before the reset
    // is noticed.
    const MouseConfig record = dpiRecord({1000, 2000, 3000, 4000, 5000, 6000}, 2, 1);
    const DpiTabState before = ::adoptConfig(modelTab(), record);
    const DpiTabChange change = restoreDefaultLevels(before, levelsOf(defaults), info, record);
    QCOMPARE(valuesOf(change.state.levels), defaults);
    QCOMPARE(change.state.count, count);
    QCOMPARE(change.state.selected, selected);
    QCOMPARE(change.state.sliderValue, defaults.at(selected));
    QCOMPARE(change.commit, dpiRecord(defaults, count, selected));
    QVERIFY(change.warning.isEmpty());
}

void DpiRuleTest::restoreRefusals() {
    // Level 4 is selected, away from the default 1, so a reset that did happen can be told from
    // one that was refused.
    const DpiTabState before = modelTab(ModelValues, 6, 4);
    const MouseConfig record = dpiRecord(ModelValues);

    const DpiTabChange noLevels = restoreDefaultLevels(before, {}, modelRange(), record);
    QCOMPARE(noLevels.state, before);
    QVERIFY(!noLevels.commit);
    QCOMPARE(noLevels.warning, u"mouseDPIGroups is empty or not loaded, cannot reset to defaults."_s);

    const DpiTabChange noRange = restoreDefaultLevels(before, levelsOf(ModelValues), std::nullopt, record);
    QCOMPARE(noRange.state, before);
    QVERIFY(!noRange.commit);
    QCOMPARE(noRange.warning, u"mouseDPIInfo is not loaded, cannot reset to defaults."_s);

    // A missing record stops only the commit. The tab itself is reset, with the selection going
    // from 4 to 1, and the warning tells that the mouse was not updated.
    const DpiTabChange noRecord =
        restoreDefaultLevels(before, levelsOf(ModelValues), modelRange(6, 1), std::nullopt);
    QCOMPARE(noRecord.state.selected, 1);
    QVERIFY(!noRecord.commit);
    QCOMPARE(noRecord.warning, u"mouseConfigInfo is null, cannot update device settings on reset."_s);
}

void DpiRuleTest::noticeContent_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("rateCode");
    QTest::addColumn<std::optional<MouseConfig>>("record");
    QTest::addColumn<DpiChangeNotice>("notice");

    // The zeros at index 1 and 5 send those levels to the filter's built-in values.
    const MouseConfig record = dpiRecord({400, 0, 1800, 3600, 7200, 0});
    QTest::newRow("record's value") << 2 << 3 << std::optional(record) << DpiChangeNotice{3, 1800, u"1000"_s};
    // The notice counts levels from 1, so level 1 is shown as 2. The built-in 1600 is the filter's
    // own, not the 1200 that ModelValues has at this index.
    QTest::newRow("0 in the record: built-in")
        << 1 << 0 << std::optional(record) << DpiChangeNotice{2, 1600, u"125"_s};
    QTest::newRow("last level, 0 in the record")
        << 5 << 1 << std::optional(record) << DpiChangeNotice{6, 12000, u"250"_s};
    QTest::newRow("no record: built-in")
        << 4 << 2 << std::optional<MouseConfig>() << DpiChangeNotice{5, 5000, u"500"_s};
    // The record has no seventh value, so 800 is used; the notice is still given, with the level
    // as reported.
    QTest::newRow("level beyond six")
        << 6 << 3 << std::optional(record) << DpiChangeNotice{7, 800, u"1000"_s};
    // An unknown rate code does not suppress the notice; its number is put in the text instead.
    QTest::newRow("unknown rate") << 0 << 4 << std::optional(record) << DpiChangeNotice{1, 400, u"未知(4)"_s};
    QTest::newRow("negative rate") << 0 << -1 << std::optional(record)
                                   << DpiChangeNotice{1, 400, u"未知(-1)"_s};
}

void DpiRuleTest::noticeContent() {
    QFETCH(int, level);
    QFETCH(int, rateCode);
    QFETCH(std::optional<MouseConfig>, record);
    QFETCH(DpiChangeNotice, notice);
    // A new filter for each row lets its first call through even at time 0, so no row is throttled
    // by the one before.
    QCOMPARE(DpiChangeFilter().take(0, level, rateCode, record), notice);
}

void DpiRuleTest::noticeThrottle() {
    QCOMPARE(DpiChangeFilter::DefaultThrottleMs, 500);
    DpiChangeFilter filter;
    // Level, rate and record stay the same, so time alone decides whether a call passes.
    const auto passes = [&filter](qint64 now) { return filter.take(now, 0, 3, std::nullopt).has_value(); };
    QVERIFY(passes(1000));
    QVERIFY(!passes(1200));
    QVERIFY(!passes(1499));
    // Measured from the last call let through, not from the last call.
    QVERIFY(passes(1500));
    QVERIFY(!passes(1900));
    // The call at 1500 started a new wait: 1900 is 400 ms later and held back, 2000 is exactly 500
    // ms later and passes.
    QVERIFY(passes(2000));
    // The difference from 2000 is negative here. If it counted as too soon, notices would stop
    // until the clock had caught up.
    QVERIFY(passes(100)); // the clock went back

    DpiChangeFilter quick(20);
    QVERIFY(quick.take(0, 0, 3, std::nullopt));
    // A first call at time 0 counts as a call like any other, so 19 is still within the 20 ms and
    // 20 is just outside.
    QVERIFY(!quick.take(19, 0, 3, std::nullopt));
    QVERIFY(quick.take(20, 0, 3, std::nullopt));
}

QTEST_GUILESS_MAIN(DpiRuleTest)
#include "dpiruletest.moc"
