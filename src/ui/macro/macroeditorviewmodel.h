#pragma once

#include "hid/scheduler.h"
#include "session/rules/macrodraft.h"
#include "session/rules/macrorecorder.h"
#include "ui/macro/macroactionlistmodel.h"

#include <QCoro/QCoroFwd>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

class DeviceSession;
class ToastModel;

// How long Escape is held to end a recording from the keyboard, on which clock.
struct RecordingTiming {
    std::chrono::milliseconds escapeHold{1000};
    Scheduler* scheduler = &Scheduler::system();
};

// A key pressed or released anywhere in the window while recording.
struct RecordedKey {
    bool press = true;
    quint32 nativeScanCode = 0;
    int key = 0; // the Qt::Key
    bool autoRepeat = false;
    EventTime time{0};
};

// One macro dialog, create or edit: the steps of a new macro (name, type, editor), the name field, the type
// row, the standard delay, the recorder, the hand edits of the action items, the space the macros take in
// the mouse's memory, Reset, Save and whether leaving must ask. Recorded events come in through
// recordKey and recordMouseButton with the platform's native key codes. Every key is recorded, Escape too;
// Escape held for a while ends the recording (for keyboards without Pause) and its press is taken out again.
class MacroEditorViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened from the key settings panel's macro tab")
    Q_PROPERTY(bool isNew READ isNew CONSTANT)
    Q_PROPERTY(QString step READ step NOTIFY draftChanged)
    Q_PROPERTY(QString name READ name NOTIFY draftChanged)
    Q_PROPERTY(int type READ type NOTIFY draftChanged)
    Q_PROPERTY(bool saved READ saved NOTIFY draftChanged)
    Q_PROPERTY(QVariantList macroTypes READ macroTypes NOTIFY draftChanged)
    Q_PROPERTY(MacroActionListModel* actions READ actions CONSTANT)
    Q_PROPERTY(bool recording READ recording NOTIFY recordingChanged)
    Q_PROPERTY(bool standardDelayOn READ standardDelayOn WRITE setStandardDelayOn NOTIFY standardDelayChanged)
    Q_PROPERTY(QString standardDelayText READ standardDelayText WRITE setStandardDelayText NOTIFY
                   standardDelayChanged)
    Q_PROPERTY(int eventsUsed READ eventsUsed NOTIFY draftChanged)
    Q_PROPERTY(int eventCapacity READ eventCapacity CONSTANT)

public:
    enum Side { Before, After };
    Q_ENUM(Side)
    enum NewAction { MouseButton, Key, Delay };
    Q_ENUM(NewAction)

    MacroEditorViewModel(DeviceSession& session, ToastModel* toasts, MacroDraft draft,
                         RecordingTiming timing = {}, QObject* parent = nullptr);
    ~MacroEditorViewModel() override;

    bool isNew() const { return m_draft.isNew(); }
    QString step() const;
    QString name() const { return m_draft.record().name; }
    int type() const { return m_draft.record().type; }
    bool saved() const { return m_draft.saved(); }
    // The types to offer, in order, each as {value, name, description (text keys), selected}.
    QVariantList macroTypes() const;
    MacroActionListModel* actions() const { return m_actions; }
    bool recording() const { return m_recorder.recording(); }
    bool standardDelayOn() const { return m_standardDelay.on; }
    void setStandardDelayOn(bool on);
    QString standardDelayText() const { return m_standardDelayText; }
    void setStandardDelayText(const QString& text);
    // Events of the whole list as it would be saved, of what the mouse's memory holds.
    int eventsUsed() const;
    int eventCapacity() const;

    Q_INVOKABLE bool takeName(const QString& text);
    Q_INVOKABLE void rename(const QString& text);
    // Ignored while recording.
    Q_INVOKABLE void chooseType(int type);

    // Record or Resume: the recording starts now, as far as the program can tell.
    Q_INVOKABLE void startRecording();
    // The recording that has just started was started by an input event of that moment (the click or key
    // on Record): its delays are measured from it. Nothing when something was recorded since the start.
    void timeStartBy(EventTime cause);
    Q_INVOKABLE void stopRecording();
    // A key or mouse button from anywhere in the window while recording; false when it was not recorded.
    bool recordKey(const RecordedKey& key);
    bool recordMouseButton(bool press, int button, bool onControl, EventTime time);
    // The program's clock, in milliseconds: when an event is handled.
    static qint64 clockMs();
    // A platform button as a mouse action numbers it: 0 main, 1 middle, 2 secondary, 3 back, 4 forward.
    static int buttonNumber(Qt::MouseButton button);

    Q_INVOKABLE void insert(int index, Side side, NewAction kind);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE void move(int from, int to);
    Q_INVOKABLE void toggleEdge(int index);
    Q_INVOKABLE void captureKey(int index, quint32 nativeScanCode);
    // qtButton: the Qt::MouseButton pressed over the item.
    Q_INVOKABLE void captureMouseButton(int index, int qtButton);
    Q_INVOKABLE void setDelay(int index, const QString& text);

    // Reset's confirmation: the actions are emptied.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void save();
    // The dialog has closed: this view model goes too.
    Q_INVOKABLE void dismiss() { deleteLater(); }
    // Exit leaves at once once the macro was saved, and asks before otherwise.
    Q_INVOKABLE bool exitAsks() const { return !m_draft.saved(); }

signals:
    void draftChanged();
    void recordingChanged();
    void standardDelayChanged();
    // A save has ended, stored or not.
    void saveFinished(bool stored);

private:
    void setActions(const QList<MacroAction>& actions);
    // Escape was held long enough: its press is taken out and the recording ends.
    void leaveByEscape();
    QCoro::Task<void> store();
    void tell(const QString& key, bool failed);

    DeviceSession& m_session;
    ToastModel* m_toasts;
    MacroDraft m_draft;
    RecordingTiming m_timing;
    MacroRecorder m_recorder;
    // While Escape is held: its recorded press, and the moment it becomes the way out.
    QString m_escapePress;
    std::unique_ptr<Scheduler::Call> m_escapeHold;
    bool m_nothingRecordedYet = false;
    MacroRecorder::StandardDelay m_standardDelay;
    QString m_standardDelayText = QStringLiteral("50");
    MacroActionListModel* m_actions;
    bool m_saving = false;
};
