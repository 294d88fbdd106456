#pragma once

#include <QCoro/QCoroFwd>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class DeviceSession;
class ToastModel;

// The others tab: the firmware versions read from the mouse (and its receiver) and the factory reset behind
// its confirmation. The confirmation stays open while the reset runs and after a reset that did not reach
// the mouse, saying so; a finished reset closes it and raises a toast.
class OthersTabViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the detail screen's view model")
    Q_PROPERTY(bool confirmOpen READ confirmOpen NOTIFY confirmOpenChanged)
    Q_PROPERTY(bool resetting READ resetting NOTIFY resettingChanged)
    // Whether the last reset asked for in the open confirmation failed.
    Q_PROPERTY(bool resetFailed READ resetFailed NOTIFY resetFailedChanged)
    Q_PROPERTY(QString mouseVersion READ mouseVersion NOTIFY versionsChanged)
    // Empty unless the mouse is connected through its receiver.
    Q_PROPERTY(QString receiverVersion READ receiverVersion NOTIFY versionsChanged)

public:
    // toasts: where the success toast shows (none without).
    OthersTabViewModel(DeviceSession& session, ToastModel* toasts, QObject* parent = nullptr);

    bool confirmOpen() const { return m_confirmOpen; }
    bool resetting() const { return m_resetting; }
    bool resetFailed() const { return m_resetFailed; }
    QString mouseVersion() const;
    QString receiverVersion() const;

    Q_INVOKABLE void askToRestore();
    // Cancel or close; ignored while the reset runs, which ends by itself.
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void restore();

signals:
    void confirmOpenChanged();
    void resettingChanged();
    void resetFailedChanged();
    void versionsChanged();
    // A reset has ended, done or not.
    void restoreFinished(bool done);

private:
    QCoro::Task<void> runRestore();
    void setConfirmOpen(bool open);
    void setResetting(bool resetting);
    void setResetFailed(bool failed);

    DeviceSession& m_session;
    ToastModel* m_toasts;
    bool m_confirmOpen = false;
    bool m_resetting = false;
    bool m_resetFailed = false;
};
