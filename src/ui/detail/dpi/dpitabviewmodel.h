#pragma once

#include "hid/monotonicclock.h"
#include "session/rules/dpichangefilter.h"
#include "session/rules/dpirules.h"
#include "session/rules/dpitabstate.h"
#include "ui/controls/keyrun.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class ConfigWriter;
class DeviceSession;
class DpiLevelModel;
class ToastModel;

// How the DPI tab's toast about a change made on the mouse is paced: presses within `throttle` of the last
// one let through give none, and the toast appears `delay` after the press; clock: what the throttle reads.
struct DpiNoticeTiming {
    std::chrono::milliseconds throttle{DpiChangeFilter::DefaultThrottleMs};
    std::chrono::milliseconds delay{500};
    const MonotonicClock* clock = &MonotonicClock::system();
};

// The DPI tab: the shown levels and the one in use, the slider and the selected level's value box, the
// restore button, and the toast about a change made on the mouse itself. Every change is written to the
// mouse through a ConfigWriter; the rules live in DpiTabState and its functions. The slider's keys move it
// by steps of SliderStep DPI and a run of them is written once, when the keys rest.
class DpiTabViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the detail screen's view model")
    Q_PROPERTY(DpiLevelModel* levels READ levels CONSTANT)
    Q_PROPERTY(bool hasLevels READ hasLevels NOTIFY stateChanged)
    Q_PROPERTY(int selected READ selected NOTIFY stateChanged)
    Q_PROPERTY(int minimum READ minimum NOTIFY stateChanged)
    Q_PROPERTY(int maximum READ maximum NOTIFY stateChanged)
    Q_PROPERTY(QList<int> sliderMarks READ sliderMarks NOTIFY stateChanged)
    Q_PROPERTY(int sliderValue READ sliderValue NOTIFY stateChanged)
    Q_PROPERTY(int editValue READ editValue NOTIFY stateChanged)
    // The slider's fill: the selected level's colour.
    Q_PROPERTY(QColor selectedColor READ selectedColor NOTIFY stateChanged)

public:
    static constexpr int SliderStep = 50;
    static constexpr int SliderPage = 1000;

    // toasts: where the notice shows (none without).
    DpiTabViewModel(DeviceSession& session, ToastModel* toasts, DpiNoticeTiming timing = {},
                    KeyRunTiming keys = {}, QObject* parent = nullptr);
    ~DpiTabViewModel() override;

    const DpiTabState& state() const { return m_state; }
    DpiLevelModel* levels() const { return m_levels; }
    bool hasLevels() const { return m_state.shownCount() > 0; }
    int selected() const { return m_state.selected; }
    int minimum() const { return m_state.lowest(); }
    int maximum() const { return m_state.highest(); }
    QList<int> sliderMarks() const { return m_state.range.sliderMarks; }
    int sliderValue() const { return m_state.sliderValue; }
    int editValue() const { return m_state.editValue; }
    QColor selectedColor() const;

    // A level's radio button.
    Q_INVOKABLE void chooseLevel(int index);
    // The slider moves: the selected box follows, nothing is written.
    Q_INVOKABLE void dragSlider(int position);
    // The slider is let go at position.
    Q_INVOKABLE void commitSlider(int position);
    // A key on the slider (a Qt::Key): moves it as a drag does and writes once the keys rest. False for a
    // key that does not move a slider.
    Q_INVOKABLE bool pressSliderKey(int key);
    // The slider lost the keyboard: what its keys moved is written now.
    Q_INVOKABLE void settleSlider();
    // Enter in the selected box, or any box losing the focus, with the text the box holds; a read-only box
    // gives the edit value's text.
    Q_INVOKABLE void commitText(const QString& text);
    Q_INVOKABLE void restoreDefaults();

signals:
    void stateChanged();

private:
    void takeModelLevels();
    void adoptRecord();
    void followMouse();
    void noticeMouseChange(int level, int rateCode);
    void apply(const DpiTabChange& change);
    void setState(const DpiTabState& state);

    DeviceSession& m_session;
    ToastModel* m_toasts;
    DpiNoticeTiming m_timing;
    DpiLevelModel* m_levels;
    ConfigWriter* m_writer;
    DpiChangeFilter m_filter;
    DpiTabState m_state;
    KeyRun m_keyRun;
};
