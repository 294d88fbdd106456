#pragma once

#include "protocol/mouseconfig.h"
#include "session/rules/performancesettings.h"
#include "session/rules/sleepsetting.h"
#include "ui/controls/keyrun.h"

#include <QCoro/QCoroFwd>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ConfigWriter;
class DeviceSession;
class ToastModel;

// The performance tab: sleep time, scroll direction, wake-up method and polling rate of the session's
// configuration record. It follows the record and the rate the mouse reports, also while hidden, and writes
// each change through the session as a copy of the record with that one field changed. Without a mouse or
// before the record is known the controls still move, and nothing is written. A write the mouse does not
// answer is undone on the screen and told in a toast.
class PerformanceTabViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the detail screen's view model")
    Q_PROPERTY(int sleepMinutes READ sleepMinutes NOTIFY sleepChanged)
    Q_PROPERTY(bool neverSleep READ neverSleep NOTIFY sleepChanged)
    Q_PROPERTY(int maxSleepMinutes READ maxSleepMinutes CONSTANT)
    Q_PROPERTY(int scrollDirection READ scrollDirection NOTIFY scrollDirectionChanged)
    Q_PROPERTY(int wakeUp READ wakeUp NOTIFY wakeUpChanged)
    // The rate codes the polling-rate card offers (0 = 125 Hz … 3 = 1000 Hz) and the one shown selected.
    Q_PROPERTY(QList<int> offeredRates READ offeredRates NOTIFY reportRateChanged)
    Q_PROPERTY(int reportRate READ reportRate NOTIFY reportRateChanged)

public:
    static constexpr int InitialScrollDirection = 0;
    static constexpr int InitialWakeUp = 1;
    static constexpr int InitialRate = 3;
    static constexpr int SleepPage = 10;

    // toasts: where a write that did not reach the mouse is told (none without).
    PerformanceTabViewModel(DeviceSession& session, ToastModel* toasts, KeyRunTiming keys = {},
                            QObject* parent = nullptr);

    int sleepMinutes() const { return m_sleep.value(); }
    bool neverSleep() const { return m_sleep.neverSleep(); }
    static int maxSleepMinutes() { return PerformanceSettings::MaxSleepMinutes; }
    int scrollDirection() const { return m_scrollDirection; }
    int wakeUp() const { return m_wakeUp; }
    QList<int> offeredRates() const;
    int reportRate() const;

    // The polling rate of a rate code, in Hz; 0 for a code the mouse does not define.
    Q_INVOKABLE static int hertz(int code);

    // The slider while dragged: shown only.
    Q_INVOKABLE void dragSleep(int minutes);
    // The slider let go: shown, remembered and written.
    Q_INVOKABLE void releaseSleep(int minutes);
    // A key on the sleep slider (a Qt::Key): shown at once, written once the keys rest. False for a key
    // that does not move a slider.
    Q_INVOKABLE bool pressSleepKey(int key);
    // The slider lost the keyboard: what its keys moved is written now.
    Q_INVOKABLE void settleSleep();
    Q_INVOKABLE void toggleNeverSleep();
    Q_INVOKABLE void chooseScrollDirection(int direction);
    Q_INVOKABLE void chooseWakeUp(int method);
    Q_INVOKABLE void chooseReportRate(int code);

signals:
    void sleepChanged();
    void scrollDirectionChanged();
    void wakeUpChanged();
    void reportRateChanged();

private:
    void adoptConfig();
    void adoptReportedRate();
    void setScrollDirection(int direction);
    void setWakeUp(int method);
    void setRate(int code);
    // Writes the edit when a mouse and a record are there; a refused edit writes nothing.
    void write(const std::function<ConfigEdit(MouseConfig)>& edit);

    DeviceSession& m_session;
    ConfigWriter* m_writer;
    SleepSetting m_sleep;
    int m_scrollDirection = InitialScrollDirection;
    int m_wakeUp = InitialWakeUp;
    int m_rate = InitialRate;
    KeyRun m_keyRun;
};
