#include "ui/detail/configwriter.h"

#include "session/device/devicesession.h"
#include "ui/shell/toastmodel.h"

#include <QCoro/QCoroTask>
#include <QPointer>

ConfigWriter::ConfigWriter(DeviceSession& session, ToastModel* toasts, QString title, QObject* parent)
    : QObject(parent), m_session(session), m_toasts(toasts), m_title(std::move(title)) {}

QCoro::Task<bool> ConfigWriter::write(MouseConfig config) {
    const QPointer<ConfigWriter> self(this);
    const bool mousePresent = m_session.connection().mouse() != nullptr;
    const QString profileName = m_session.shown().profile().name;
    const EditLanding landing = co_await m_session.writer().writeConfig(std::move(config));
    if (!self || !mousePresent || !m_toasts)
        co_return isKept(landing);
    if (const auto toast = ToastDescription::notKept(m_title, landing, profileName))
        m_toasts->show(*toast);
    co_return isKept(landing);
}
