/*
 * Writes a configuration through the session, turns the landing into an Outcome and shows a
 * failure as a toast when a mouse was present at the start.
 */
#include "ui/detail/configwriter.h"

#include "session/device/devicesession.h"
#include "ui/shell/toastmodel.h"

#include <QCoro/QCoroTask>
#include <QPointer>

ConfigWriter::ConfigWriter(DeviceSession& session, ToastModel* toasts, QString title, QObject* parent)
    : QObject(parent), m_session(session), m_toasts(toasts), m_title(std::move(title)) {}

QCoro::Task<Outcome> ConfigWriter::write(MouseConfig config) {
    const QPointer<ConfigWriter> self(this);
    const bool mousePresent = m_session.connection().mouse() != nullptr;
    // The name is read before the wait, as another profile may be shown afterwards. From there
    // only locals are used until self is tested.
    const QString profileName = m_session.shown().profile().name;
    const EditLanding landing = co_await m_session.writer().writeConfig(std::move(config));
    const Outcome failure =
        failureOf(landing, profileName, QStringLiteral("the mouse did not take the configuration"));
    if (self && mousePresent && m_toasts && failure)
        m_toasts->show(ToastDescription::failed(*failure, m_title));
    co_return failure;
}
