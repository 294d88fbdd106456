#pragma once

#include "protocol/failure.h"
#include "protocol/mouseconfig.h"

#include <QCoro/QCoroFwd>
#include <QObject>
#include <QString>

class DeviceSession;
class ToastModel;

// A settings tab's way to the mouse: writes a configuration record through the session and, when a
// connected mouse did not take it or its profile was deleted meanwhile, tells the user in a toast headed by
// the tab's title. By then the session
// has put its record back, so the tab already shows what the mouse holds. Without a mouse nothing is written
// and nothing is told: the tab keeps showing the change, as it does before the mouse is plugged in.
class ConfigWriter : public QObject {
    Q_OBJECT

public:
    // toasts: where a write that did not arrive is told (none without); title: a catalogue key.
    ConfigWriter(DeviceSession& session, ToastModel* toasts, QString title, QObject* parent);

    // Nothing when the record is kept: the mouse took it, or its profile stores it while the mouse holds
    // another.
    QCoro::Task<Outcome> write(MouseConfig config);

private:
    DeviceSession& m_session;
    ToastModel* m_toasts;
    QString m_title;
};
