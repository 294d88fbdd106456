/*
 * Exercises the DPI tab's view model against a simulated cabled mouse, with the real session,
 * writer and profile store between them. A test acts on the tab as the screen would, or on the
 * mouse as its button would, then compares four places that must agree: what the tab shows, the
 * session's shown record, the configuration the mouse holds and the stored profile. Tab and shown
 * record change within the call, while mouse and profile follow once an exchange ends, so tests
 * settle the rig or retry before reading those two. Delays that matter to a result run on a manual
 * clock that the test moves forward.
 */
#include "ui/detail/dpi/dpitabviewmodel.h"

#include "devicerig.h"
#include "dpirecord.h"
#include "heldconfiguration.h"
#include "protocol/configurationblock.h"
#include "session/device/devicesession.h"
#include "session/profilestore.h"
#include "sim/manualscheduler.h"
#include "ui/detail/dpi/dpilevelmodel.h"
#include "ui/shell/toastmodel.h"

#include <QAbstractItemModelTester>
#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using Connection = VirtualMouse::Connection;

namespace {

// The virtual mouse's factory levels: 800, 1200, 1600, 3200, 6400, 12000 with the second in use.
const QList<int> FactoryValues{800, 1200, 1600, 3200, 6400, 12000};

// A connected cabled mouse, its session with the device's profiles, and the tab on them; the notice's
// pacing is short so that tests need not wait for the real one.
struct TabRig {
    // Throttle time first, then delay. With a delay of 0 a notice need not wait before it becomes
    // a toast.
    static inline const DpiNoticeTiming Quick{150ms, 0ms};

    // The order matters: the device id passed to initProfiles is read from the state after the
    // connect, and the tab is built last, on a session that already has its record and profile.
    explicit TabRig(DpiNoticeTiming timing = Quick, Scheduler& scheduler = Scheduler::system(),
                    KeyRunTiming keys = {})
        : cable(rig.access.plug(Connection::Cable)), session(rig.newSession()), toasts(10s, 10s, scheduler) {
        QVERIFY(QCoro::waitFor(session->connectMouse({HidRegistry::CommandInterface}, u"KRV512QX"_s)));
        session->profile()->initProfiles(session->state().deviceId());
        tab = std::make_unique<DpiTabViewModel>(*session, &toasts, timing, keys);
        // Index 1 of the encoded block is its command byte. Index 0 is the report id, which the
        // signal delivers as its own argument, so in the handler's data the command byte comes
        // first.
        const char writeCommand = ConfigurationBlock::encode({}).bytes().at(1);
        // The tab is the connection's context object, so counting ends when the tab is destroyed.
        // Writes made during the connect are not counted, as the handler is attached afterwards.
        QObject::connect(cable, &HidDevice::outputReport, tab.get(),
                         [this, writeCommand](quint8, const QByteArray& data) {
                             configWrites += data.startsWith(writeCommand) ? 1 : 0;
                         });
    }
    // The tab goes first because it works on the session and the toasts. Settling then lets
    // exchanges still under way end while session and rig are alive.
    ~TabRig() {
        tab.reset();
        rig.settle();
    }

    // Read from the simulated mouse's own memory, so it shows what really arrived there and not
    // what the session believes. stored() is the counterpart for the current profile; a finished
    // write has reached both.
    MouseConfig held() const { return heldConfiguration(cable->mouse()); }
    MouseConfig stored() const { return session->profile()->currentProfile().value().defaultConfig; }

    // Reads through the model's index and role, as a view does, so hidden levels are missing from
    // the result.
    QList<int> shownValues() const {
        QList<int> values;
        for (int row = 0; row < tab->levels()->rowCount(); ++row)
            values.append(tab->levels()->index(row).data(DpiLevelModel::DpiValueRole).toInt());
        return values;
    }

    // Takes the record over as a loaded profile does.
    // The mouse holds the record too, as after a connect: a write keeps what the mouse holds beyond the
    // tab's own change.
    void load(const MouseConfig& config) {
        QVERIFY(isKept(QCoro::waitFor(session->writer().writeConfig(config))));
        // The record is replaced by itself. Its contents stay the same; the call is what makes the
        // tab read it again, since the tab ignores a plain edit of the shown record.
        session->shown().replaceConfig(*session->shown().config());
    }

    // The declaration order is also the construction order: cable and session are made from the
    // rig, and the tab uses session and toasts. Destruction runs the other way, so the rig goes
    // last.
    DeviceRig rig;
    SimulatedHidDevice* cable;
    std::unique_ptr<DeviceSession> session;
    ToastModel toasts;
    std::unique_ptr<DpiTabViewModel> tab;
    // The configuration blocks the mouse was sent.
    int configWrites = 0;
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// one it is named after. Tests that need a mouse build their own TabRig, so no state passes from
// one to the next.
class DpiTabViewModelTest : public QObject {
    Q_OBJECT

private slots:
    void showsWhatTheMouseHolds();
    void adoptsRecords_data();
    void adoptsRecords();
    void followsTheMouseLevel();
    void choosingALevelWritesThrough();
    void commits_data();
    void commits();
    void dragWritesNothingUntilRelease();
    void sliderKeysStepAndWriteOnceAtRest_data();
    void sliderKeysStepAndWriteOnceAtRest();
    void sliderKeysEndEarlyOrAreDropped();
    void leavingABoxUntypedWritesOnce();
    void restoresTheModelDefaults();
    void withoutTheMouseOnlyTheDisplayChanges();
    void silentMouseDuringACommit();
    void factoryRestoreShowsTheFactoryLevels();
    void noticeToasts_data();
    void noticeToasts();
    void noticeThrottle();
    void noticeTimingDefaults();
};

void DpiTabViewModelTest::showsWhatTheMouseHolds() {
    TabRig t;
    // Stays attached for the whole test and reports a breach of the item model's rules as a test
    // failure.
    QAbstractItemModelTester tester(t.tab->levels(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(t.shownValues(), FactoryValues);
    QCOMPARE(t.tab->selected(), 1);
    QCOMPARE(t.tab->sliderValue(), 1200);
    QCOMPARE(t.tab->editValue(), 1200);
    QCOMPARE(t.tab->minimum(), 200);
    QCOMPARE(t.tab->maximum(), 12000);
    QCOMPARE(t.tab->sliderMarks().first(), 200);
    QCOMPARE(t.tab->sliderMarks().last(), 12000);
    QCOMPARE(t.tab->selectedColor(), QColor(u"#00ff00"_s));

    const QModelIndex first = t.tab->levels()->index(0);
    QCOMPARE(first.data(DpiLevelModel::ColorRole).value<QColor>(), QColor(u"#ff0000"_s));
    // The background is the level's own colour with alpha 0x1a, 26 of 255, or about a tenth
    // opaque.
    QCOMPARE(first.data(DpiLevelModel::BackgroundColorRole).value<QColor>(),
             QColor::fromRgb(255, 0, 0, 0x1a));
    QCOMPARE(first.data(DpiLevelModel::SelectedRole).toBool(), false);
    QCOMPARE(t.tab->levels()->index(1).data(DpiLevelModel::SelectedRole).toBool(), true);
}

void DpiTabViewModelTest::adoptsRecords_data() {
    QTest::addColumn<MouseConfig>("record");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<int>("selected");

    // dpiRecord takes the six values, the number of levels in use and the index of the chosen one.
    QTest::newRow("all six") << dpiRecord({400, 900, 1500, 2000, 4000, 8000}, 6, 3)
                             << QList<int>{400, 900, 1500, 2000, 4000, 8000} << 3;
    QTest::newRow("fewer than six") << dpiRecord({400, 900, 1500, 2000, 4000, 8000}, 4, 1)
                                    << QList<int>{400, 900, 1500, 2000} << 1;
    QTest::newRow("count 0 shows one level") << dpiRecord(FactoryValues, 0, 0) << QList<int>{800} << 0;
    // With three levels in use the valid indexes are 0 to 2, so 5 is brought down to 2, which is
    // 1600.
    QTest::newRow("index beyond the count: the last shown")
        << dpiRecord(FactoryValues, 3, 5) << QList<int>{800, 1200, 1600} << 2;
    QTest::newRow("negative index: the first") << dpiRecord(FactoryValues, 6, -4) << FactoryValues << 0;
    // A stored 0 counts as no value: levels 0, 2, 4 and 5 go on showing 800, 1600, 6400 and 12000,
    // while 900 and 2000 are taken over.
    QTest::newRow("zero values keep the level's value")
        << dpiRecord({0, 900, 0, 2000, 0, 0}, 6, 1) << QList<int>{800, 900, 1600, 2000, 6400, 12000} << 1;
}

void DpiTabViewModelTest::adoptsRecords() {
    QFETCH(MouseConfig, record);
    QFETCH(QList<int>, shown);
    QFETCH(int, selected);
    TabRig t;
    // Made before the edit, so that even a signal without a visible change of values would be
    // noticed.
    QSignalSpy changed(t.tab.get(), &DpiTabViewModel::stateChanged);
    // An edit is not taken: the tab made it.
    t.session->shown().show(record);
    QCOMPARE(t.shownValues(), FactoryValues);
    QVERIFY(changed.isEmpty());

    // A change of profile asks for it. (Some of these records are out of the stored ranges, so the session's
    // own signal stands for the switch.)
    emit t.session->shown().profileChanged();
    QCOMPARE(t.shownValues(), shown);
    QCOMPARE(t.tab->selected(), selected);
    QCOMPARE(t.tab->editValue(), shown.at(selected));
    QCOMPARE(t.tab->sliderValue(), shown.at(selected));
}

void DpiTabViewModelTest::followsTheMouseLevel() {
    TabRig t;
    // A copy, because the shown record itself changes with the button press.
    const MouseConfig before = *t.session->shown().config();
    t.cable->pressDpiButton();
    QTRY_COMPARE(t.tab->selected(), 2);
    QCOMPARE(t.tab->editValue(), 1600);
    QCOMPARE(t.tab->selectedColor(), QColor(u"#0000ff"_s));
    // The record and the profile follow the mouse's level, so that the next write neither moves the mouse
    // back nor misses a level the user then picks.
    MouseConfig followed = before;
    // The level index is the one field that may differ; comparing whole records shows that the
    // press altered nothing else.
    followed.dpi_index = 2;
    QCOMPARE(*t.session->shown().config(), followed);
    QCOMPARE(t.stored(), followed);
    t.tab->chooseLevel(1);
    QTRY_COMPARE(t.held().dpi_index, 1);
    QTRY_COMPARE(t.stored().dpi_index, 1);
}

// Follows one choice through all its stops, then checks that a choice outside the shown levels
// leaves selection and record as they were.
void DpiTabViewModelTest::choosingALevelWritesThrough() {
    TabRig t;
    t.tab->chooseLevel(4);
    QCOMPARE(t.tab->selected(), 4);
    QCOMPARE(t.tab->sliderValue(), 6400);
    QCOMPARE(t.session->shown().config()->dpi_index, 4);
    // The profile takes the record once the mouse has.
    QTRY_COMPARE(t.stored().dpi_index, 4);
    // Needs no retry: the profile is updated after the mouse, so a stored index of 4 means that
    // the mouse already has it.
    QCOMPARE(t.held().dpi_index, 4);

    // A level that is not shown cannot be chosen.
    t.load(dpiRecord(FactoryValues, 3, 0));
    t.tab->chooseLevel(4);
    QCOMPARE(t.tab->selected(), 0);
    QCOMPARE(t.session->shown().config()->dpi_index, 0);
}

void DpiTabViewModelTest::commits_data() {
    QTest::addColumn<MouseConfig>("record");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("values"); // all six, as written
    QTest::addColumn<int>("selected");

    // The typed value replaces the selected level's and then the list is sorted: 1200 at index 1
    // becomes 5000, which ends up between 3200 and 6400 at index 3.
    QTest::newRow("into the middle: values sorted, selection follows")
        << dpiRecord(FactoryValues, 6, 1) << u"5000"_s << QList<int>{800, 1600, 3200, 5000, 6400, 12000} << 3;
    // 6400 at index 4 becomes 1600, giving two equal levels at 2 and 3. The selection goes to the
    // lower index.
    QTest::newRow("equal values select the first")
        << dpiRecord(FactoryValues, 6, 4) << u"1600"_s << QList<int>{800, 1200, 1600, 1600, 3200, 12000} << 2;
    // 800 becomes 12000, the top of the range, and joins the existing 12000. Of the two, at 4 and
    // 5, the first is selected.
    QTest::newRow("above the range: clamped to max") << dpiRecord(FactoryValues, 6, 0) << u"99999"_s
                                                     << QList<int>{1200, 1600, 3200, 6400, 12000, 12000} << 4;
    QTest::newRow("below the range: clamped to min")
        << dpiRecord(FactoryValues, 6, 5) << u"50"_s << QList<int>{200, 800, 1200, 1600, 3200, 6400} << 0;
    QTest::newRow("negative: min") << dpiRecord(FactoryValues, 6, 2) << u"-3000"_s
                                   << QList<int>{200, 800, 1200, 3200, 6400, 12000} << 0;
    QTest::newRow("not a number: min")
        << dpiRecord(FactoryValues, 6, 2) << u"fast"_s << QList<int>{200, 800, 1200, 3200, 6400, 12000} << 0;
    QTest::newRow("empty: min") << dpiRecord(FactoryValues, 6, 3) << QString()
                                << QList<int>{200, 800, 1200, 1600, 6400, 12000} << 0;
    // Spaces inside the number are dropped as well as those around it, so the text reads as 2400.
    QTest::newRow("pasted with spaces") << dpiRecord(FactoryValues, 6, 0) << u" 2 400 "_s
                                        << QList<int>{1200, 1600, 2400, 3200, 6400, 12000} << 2;
    // Only the shown levels are sorted, so the value stays among them and dpi_index below dpi_count.
    QTest::newRow("fewer than six: hidden levels stay")
        << dpiRecord(FactoryValues, 4, 0) << u"12000"_s << QList<int>{1200, 1600, 3200, 12000, 6400, 12000}
        << 3;
}

void DpiTabViewModelTest::commits() {
    QFETCH(MouseConfig, record);
    QFETCH(QString, typed);
    QFETCH(QList<int>, values);
    QFETCH(int, selected);
    TabRig t;
    t.load(record);

    t.tab->commitText(typed);
    // The value after clamping, for example 12000 for a typed 99999.
    const int committed = values.at(selected);
    QCOMPARE(t.tab->selected(), selected);
    // The box shows what was taken, not what was typed.
    QCOMPARE(t.tab->editValue(), committed);
    QCOMPARE(t.tab->sliderValue(), committed);
    QCOMPARE(t.shownValues(), values.first(std::max(record.dpi_count, 1)));

    // Built from the loaded record with just the index and the six values changed, so the
    // comparisons below also catch a commit that disturbs any other field.
    MouseConfig expected = record;
    expected.dpi_index = selected;
    for (int level = 0; level < values.size(); ++level)
        expected.setDpiValue(level, values.at(level));
    QCOMPARE(*t.session->shown().config(), expected);
    QTRY_COMPARE(t.stored(), expected);
    const MouseConfig held = t.held();
    QCOMPARE(dpiValuesOf(held), values);
    QCOMPARE(held.dpi_index, selected);
    QVERIFY(held.dpi_index < held.dpi_count);
    // A setting the tab does not edit. A commit sends a whole configuration block, so such fields
    // must be carried along with their present values.
    QCOMPARE(held.sleep_light, 42);
}

void DpiTabViewModelTest::dragWritesNothingUntilRelease() {
    TabRig t;
    // Ends the exchanges left over from the connect, so that the count and the block taken next
    // are a steady baseline.
    QVERIFY(t.rig.settle());
    const int commits = t.configWrites;
    const QByteArray before = t.cable->mouse().configurationBlock();
    t.tab->dragSlider(7000);
    QCOMPARE(t.tab->editValue(), 7000);
    QCOMPARE(t.tab->sliderValue(), 7000);
    // The slider's low end is the range's min.
    t.tab->dragSlider(0);
    QCOMPARE(t.tab->editValue(), 200);
    QCOMPARE(t.shownValues(), FactoryValues);
    // Gives a write that the drag might have started time to reach the mouse; without it the two
    // checks below could pass too early.
    QVERIFY(t.rig.settle());
    QCOMPARE(t.cable->mouse().configurationBlock(), before);
    QCOMPARE(t.configWrites, commits);

    // The release carries its own value, so the last drag position, 200, plays no part. 7000
    // replaces 1200 and sorts to index 4, behind 6400.
    t.tab->commitSlider(7000);
    QCOMPARE(t.shownValues(), (QList<int>{800, 1600, 3200, 6400, 7000, 12000}));
    QCOMPARE(t.tab->selected(), 4);
    QVERIFY(t.rig.settle());
    QCOMPARE(dpiValuesOf(t.held()), t.shownValues());
}

void DpiTabViewModelTest::sliderKeysStepAndWriteOnceAtRest_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("keys");
    // Where the slider stands after the last key, before the run is committed and the levels are
    // sorted.
    QTest::addColumn<int>("moved");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<int>("selected");

    const QList<int> right3{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right};
    // One arrow key is a step of 50: 1200, 1250, 1300, 1350.
    QTest::newRow("three Rights: 150 DPI")
        << QString() << right3 << 1350 << QList<int>{800, 1350, 1600, 3200, 6400, 12000} << 1;
    QTest::newRow("Up and Down as Right and Left")
        << QString() << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Down} << 1250
        << QList<int>{800, 1250, 1600, 3200, 6400, 12000} << 1;
    // Steps lead to multiples of 50 and are not added to the present value: from 1234 Right gives
    // 1250, not 1284, and Left gives 1200.
    QTest::newRow("between steps, Right goes to the next round value")
        << u"1234"_s << QList<int>{Qt::Key_Right} << 1250 << QList<int>{800, 1250, 1600, 3200, 6400, 12000}
        << 1;
    QTest::newRow("between steps, Left goes to the round value below")
        << u"1234"_s << QList<int>{Qt::Key_Left} << 1200 << QList<int>{800, 1200, 1600, 3200, 6400, 12000}
        << 1;
    // 1200 goes to 2000 and then 3000. That passes the 1600 level, so after sorting the value
    // stands at index 2.
    QTest::newRow("Page Up to the next thousand, past a level: sorted")
        << QString() << QList<int>{Qt::Key_PageUp, Qt::Key_PageUp} << 3000
        << QList<int>{800, 1600, 3000, 3200, 6400, 12000} << 2;
    QTest::newRow("Page Down") << QString() << QList<int>{Qt::Key_PageDown} << 1000
                               << QList<int>{800, 1000, 1600, 3200, 6400, 12000} << 1;
    QTest::newRow("End: the range's top") << QString() << QList<int>{Qt::Key_End} << 12000
                                          << QList<int>{800, 1600, 3200, 6400, 12000, 12000} << 4;
    QTest::newRow("Home, and Left at the bottom stays")
        << QString() << QList<int>{Qt::Key_Home, Qt::Key_Left} << 200
        << QList<int>{200, 800, 1600, 3200, 6400, 12000} << 0;
    // From 1200 the eleventh press reaches 12000; the twelfth has nowhere to go.
    QTest::newRow("Page Ups stop at the top") << QString() << QList<int>(12, Qt::Key_PageUp) << 12000
                                              << QList<int>{800, 1600, 3200, 6400, 12000, 12000} << 4;
}

void DpiTabViewModelTest::sliderKeysStepAndWriteOnceAtRest() {
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    QFETCH(int, moved);
    QFETCH(QList<int>, levels);
    QFETCH(int, selected);
    ManualScheduler clock;
    // The key run gets the manual clock, while the toasts stay on the system's. The clock is
    // declared before the rig and so outlives the tab that schedules on it.
    TabRig t(TabRig::Quick, Scheduler::system(), {500ms, &clock});
    // Puts the slider between two steps. This commit writes to the mouse too, which is why the
    // baseline count is taken after settling.
    if (!typed.isEmpty())
        t.tab->commitText(typed);
    QVERIFY(t.rig.settle());
    const int commits = t.configWrites;

    for (const int key : keys)
        QVERIFY(t.tab->pressSliderKey(key));
    QCOMPARE(t.tab->sliderValue(), moved);
    QCOMPARE(t.tab->editValue(), moved);
    // One millisecond short of the 500 ms rest, so the keys have moved the slider and the box but
    // written nothing.
    clock.advance(499ms);
    QVERIFY(t.rig.settle());
    QCOMPARE(t.configWrites, commits);

    // Completes the rest time. The run is now committed as one change: sorted, selected, and sent
    // in a single write however many keys were pressed.
    clock.advance(1ms);
    QCOMPARE(t.shownValues(), levels);
    QCOMPARE(t.tab->selected(), selected);
    QVERIFY(t.rig.settle());
    QCOMPARE(t.configWrites, commits + 1);
    QCOMPARE(dpiValuesOf(t.held()), levels);
    QCOMPARE(t.held().dpi_index, selected);
    QCOMPARE(dpiValuesOf(t.stored()), levels);
    // A key that does not move the slider is reported as not handled, and it starts no new rest
    // time, as the empty clock shows.
    QVERIFY(!t.tab->pressSliderKey(Qt::Key_A));
    QCOMPARE(clock.waiting(), 0);
}

void DpiTabViewModelTest::sliderKeysEndEarlyOrAreDropped() {
    ManualScheduler clock;
    TabRig t(TabRig::Quick, Scheduler::system(), {500ms, &clock});
    QVERIFY(t.rig.settle());
    const int commits = t.configWrites;

    // Leaving the slider writes what its keys moved at once.
    t.tab->pressSliderKey(Qt::Key_Right);
    // Commits 1250 without waiting for the rest time, and takes the pending timer off the clock so
    // that it cannot write a second time.
    t.tab->settleSlider();
    QCOMPARE(clock.waiting(), 0);
    QVERIFY(t.rig.settle());
    QCOMPARE(t.configWrites, commits + 1);
    QCOMPARE(t.held().dpiValue(1), 1250);

    // A record shown meanwhile (another profile) drops what the keys moved, as a drag not let go.
    t.tab->pressSliderKey(Qt::Key_Right);
    // The key had moved the slider to 1300. Replacing the record puts it back to 1250, and the
    // rest time passing afterwards writes nothing.
    t.session->shown().replaceConfig(*t.session->shown().config());
    QCOMPARE(t.tab->sliderValue(), 1250);
    clock.advance(1s);
    QVERIFY(t.rig.settle());
    QCOMPARE(t.configWrites, commits + 1);

    // A drag let go meanwhile writes its own value, once.
    t.tab->pressSliderKey(Qt::Key_Right);
    // The release supersedes the pending run: 5000 takes the place of the selected 1250, the 1300
    // from the key never becomes a level, and the count grows by one, not two.
    t.tab->commitSlider(5000);
    clock.advance(1s);
    QVERIFY(t.rig.settle());
    QCOMPARE(t.configWrites, commits + 2);
    QCOMPARE(dpiValuesOf(t.held()), (QList<int>{800, 1600, 3200, 5000, 6400, 12000}));
}

void DpiTabViewModelTest::leavingABoxUntypedWritesOnce() {
    TabRig t;
    QVERIFY(t.rig.settle());
    const int writes = t.configWrites;
    // Commits the text the box already shows, 1200. An unchanged value is not skipped: the levels
    // stay the same, yet one write goes out.
    t.tab->commitText(QString::number(t.tab->editValue()));
    QCOMPARE(t.shownValues(), FactoryValues);
    QVERIFY(t.rig.settle());
    QCOMPARE(t.configWrites, writes + 1);
}

void DpiTabViewModelTest::restoresTheModelDefaults() {
    TabRig t;
    MouseConfig edited = dpiRecord({400, 500, 600, 700, 0, 0}, 4, 3);
    // Set by hand here and again in the expected record, so that a restore reaching beyond the DPI
    // fields would show up.
    edited.report_rate = 0;
    t.load(edited);
    QCOMPARE(t.tab->levels()->rowCount(), 4);

    // Brings back the six values, the count of 6 and the selected index 1. The last two levels, 0
    // and hidden in the edited record, get their values again as well.
    t.tab->restoreDefaults();
    QCOMPARE(t.shownValues(), FactoryValues);
    QCOMPARE(t.tab->selected(), 1);
    QCOMPARE(t.tab->editValue(), 1200);
    MouseConfig expected = dpiRecord(FactoryValues, 6, 1);
    expected.report_rate = 0;
    QCOMPARE(*t.session->shown().config(), expected);
    QTRY_COMPARE(t.stored(), expected);
    QCOMPARE(t.held().report_rate, 0);
    QCOMPARE(dpiValuesOf(t.held()), FactoryValues);
    QCOMPARE(t.held().dpi_count, 6);
}

void DpiTabViewModelTest::withoutTheMouseOnlyTheDisplayChanges() {
    TabRig t;
    t.tab->commitText(u"5000"_s);
    // Lets the 5000 reach mouse and profile first, so that the later checks compare with a
    // finished write.
    QVERIFY(t.rig.settle());
    const MouseConfig good = t.stored();
    const QByteArray held = t.cable->mouse().configurationBlock();

    t.rig.access.unplug(t.cable);
    t.session->disconnectMouse();
    // Qt Test fails the test if the announced warning does not come, so this also checks that the
    // write was skipped.
    QTest::ignoreMessage(QtWarningMsg, "connectedMouse is null, updateMouseConfigData skipped.");
    // The selected level is the 5000 at index 3; 300 replaces it and sorts to the front. The
    // display follows, while record, profile and mouse keep the earlier state.
    t.tab->commitText(u"300"_s);
    QCOMPARE(t.tab->editValue(), 300);
    QCOMPARE(t.shownValues().first(), 300);
    QCOMPARE(t.stored(), good);
    QCOMPARE(*t.session->shown().config(), good);
    QCOMPARE(t.cable->mouse().configurationBlock(), held);
}

void DpiTabViewModelTest::silentMouseDuringACommit() {
    TabRig t;
    QVERIFY(t.rig.settle());
    // The state before the commit is noted in full, because a failed write must lead back to
    // exactly this in the tab, the record and the profile.
    const QByteArray held = t.cable->mouse().configurationBlock();
    const MouseConfig good = t.stored();
    const QList<int> shown = t.shownValues();
    const int selected = t.tab->selected();
    t.cable->setSilent(true);
    t.tab->commitText(u"5000"_s);
    // The tab goes on at once; the silent exchange ends by its bound.
    QCOMPARE(t.tab->editValue(), 5000);
    QVERIFY(t.rig.settle());
    QCOMPARE(t.cable->mouse().configurationBlock(), held);

    // Then the tab shows again what the mouse holds, the profile kept its record, and the user is told.
    QTRY_COMPARE(t.shownValues(), shown);
    QCOMPARE(t.tab->selected(), selected);
    QCOMPARE(*t.session->shown().config(), good);
    QCOMPARE(t.stored(), good);
    QTRY_COMPARE(t.toasts.rowCount(), 1);
    QCOMPARE(t.toasts.index(0).data(ToastModel::TitleRole).toString(), u"dpiSetting"_s);
    QCOMPARE(t.toasts.index(0).data(ToastModel::DescriptionRole).toString(), u"writeNotReached"_s);
}

void DpiTabViewModelTest::factoryRestoreShowsTheFactoryLevels() {
    TabRig t;
    // Moves the levels away from the factory's. The commit is not waited for, so the restore
    // follows directly on it.
    t.tab->commitText(u"5000"_s);
    QVERIFY(isKept(QCoro::waitFor(t.session->factoryReset().restoreFactorySettings())));
    QCOMPARE(t.shownValues(), FactoryValues);
    QCOMPARE(t.tab->selected(), t.session->shown().config()->dpi_index);
    QCOMPARE(dpiValuesOf(t.held()), FactoryValues);
}

void DpiTabViewModelTest::noticeToasts_data() {
    QTest::addColumn<MouseConfig>("record");
    QTest::addColumn<int>("rateByte"); // the notification's byte: rate code + 1
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("rate");

    // The rows report level 3, which is index 2, so the value is 1600 although the record's own
    // index is 1. Rate byte 4 is code 3, shown as 1000.
    QTest::newRow("the record's value") << dpiRecord(FactoryValues, 6, 1) << 4 << u"1600\n"_s << u"1000"_s;
    QTest::newRow("125 Hz") << dpiRecord(FactoryValues, 6, 1) << 1 << u"1600\n"_s << u"125"_s;
    // The 0 at index 2 gives way to a built-in 2400. The tab's own level still shows 1600 at that
    // moment, so the notice takes its value from the record and not from the tab's list.
    QTest::newRow("no value in the record: the built-in one")
        << dpiRecord({800, 1200, 0, 3200, 6400, 12000}, 6, 1) << 3 << u"2400\n"_s << u"500"_s;
    // Byte 9 is code 8, which has no rate; the text then carries the code itself.
    QTest::newRow("unknown rate code") << dpiRecord(FactoryValues, 6, 1) << 9 << u"1600\n"_s << u"未知(8)"_s;
}

void DpiTabViewModelTest::noticeToasts() {
    QFETCH(MouseConfig, record);
    QFETCH(int, rateByte);
    QFETCH(QString, value);
    QFETCH(QString, rate);
    TabRig t;
    // A plain edit, which the tab's levels do not take over but the notice reads.
    t.session->shown().show(record);
    QByteArray report(VirtualMouse::FrameDataLength, '\0');
    report[0] = char(0xfa);
    // Levels are counted from 1 in the report and from 0 in the record.
    report[8] = char(3); // level 3
    report[9] = char(rateByte);
    t.cable->injectReport(report);

    QTRY_COMPARE(t.toasts.rowCount(), 1);
    const QModelIndex toast = t.toasts.index(0);
    QCOMPARE(toast.data(ToastModel::TitleRole).toString(), u"dpi_updated"_s);
    QCOMPARE(toast.data(ToastModel::DescriptionRole).toString(), u"dpi_and_reportrate"_s);
    const QVariantMap values = toast.data(ToastModel::ValuesRole).toMap();
    QCOMPARE(values.value(u"valueLevel"_s).toString(), u"3\n"_s);
    QCOMPARE(values.value(u"value"_s).toString(), value);
    QCOMPARE(values.value(u"rate"_s).toString(), rate);
    QCOMPARE(toast.data(ToastModel::StatusRole).toString(), u"success"_s);
    QCOMPARE(toast.data(ToastModel::PlacementRole).toString(), u"bottomRight"_s);
    QCOMPARE(toast.data(ToastModel::SchemeRole).toString(), u"blue"_s);
    QVERIFY(toast.data(ToastModel::ClosableRole).toBool());
}

void DpiTabViewModelTest::noticeThrottle() {
    ManualScheduler scheduler;
    // Notice and toasts share the manual clock, so waiting() counts the timers of both.
    TabRig t(DpiNoticeTiming{400ms, 300ms, &scheduler}, scheduler);
    ToastModel& toasts = t.toasts;
    for (int press = 0; press < 3; ++press)
        t.cable->pressDpiButton();
    // Three presses go from level 1 to 4. Retrying runs the event loop until the reports have
    // arrived, while the manual clock stands still.
    QTRY_COMPARE(t.tab->selected(), 4);
    // Shown after its delay, once for the burst.
    scheduler.advance(299ms);
    QCOMPARE(toasts.rowCount(), 0);
    scheduler.advance(1ms);
    QCOMPARE(toasts.rowCount(), 1);
    QCOMPARE(scheduler.waiting(), 1); // the toast's own time

    // A press once the throttle time has passed gives a toast of its own.
    scheduler.advance(100ms);
    t.cable->pressDpiButton();
    QTRY_COMPARE(t.tab->selected(), 5);
    scheduler.advance(300ms);
    QCOMPARE(toasts.rowCount(), 2);

    // Once the tab is gone, nothing tells the mouse's presses.
    t.tab.reset();
    scheduler.advance(450ms);
    t.cable->pressDpiButton();
    // The press wraps from the last level to 0. The session is asked because the tab is gone, and
    // its answer proves that the report arrived.
    QTRY_COMPARE(t.session->state().reportedDpiLevel(), 0);
    // The two toasts' own timers. A notice scheduled for this press would have made it three.
    QCOMPARE(scheduler.waiting(), 2);
    scheduler.advance(400ms);
    QCOMPARE(toasts.rowCount(), 2);
}

// The other tests pass their own timings, so the values used when none are given are checked here.
void DpiTabViewModelTest::noticeTimingDefaults() {
    const DpiNoticeTiming timing;
    QCOMPARE(timing.throttle, 500ms);
    QCOMPARE(timing.delay, 500ms);
    QCOMPARE(ToastModel::LongDuration, 3000ms);
}

// Runs on a core application without a window system, which is enough because the view model is
// tested without a view.
QTEST_GUILESS_MAIN(DpiTabViewModelTest)
#include "dpitabviewmodeltest.moc"
