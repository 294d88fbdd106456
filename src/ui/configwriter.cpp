/*
 * Passes a configuration to the session and shows a toast if a mouse present at the start did not
 * take it.
 */
#include "ui/configwriter.h"

#include "session/devicesession.h"
#include "ui/toastmodel.h"

#include <QCoro/QCoroTask>
#include <QPointer>

ConfigWriter::ConfigWriter(DeviceSession& session, ToastModel* toasts, QString title, QObject* parent)
    : QObject(parent), m_session(session), m_toasts(toasts), m_title(std::move(title)) {}

QCoro::Task<bool> ConfigWriter::write(MouseConfig config) {
    // The writer may be destroyed during the wait, so self is tested before a member is read
    // again.
    const QPointer<ConfigWriter> self(this);
    const bool mousePresent = m_session.connectedMouse() != nullptr;
    const bool taken = co_await m_session.writeConfig(std::move(config));
    if (!self || taken || !mousePresent || !m_toasts)
        co_return taken;
    m_toasts->show(ToastDescription::notReached(m_title));
    co_return false;
}
