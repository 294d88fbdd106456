#include "ui/detail/others/otherstabviewmodel.h"

#include "session/device/devicesession.h"
#include "session/device/devicestate.h"
#include "ui/shell/toastmodel.h"

#include <QCoro/QCoroTask>
#include <QPointer>

OthersTabViewModel::OthersTabViewModel(DeviceSession& session, ToastModel* toasts, QObject* parent)
    : QObject(parent), m_session(session), m_toasts(toasts) {
    connect(&m_session.state(), &DeviceState::identityChanged, this, &OthersTabViewModel::versionsChanged);
}

QString OthersTabViewModel::mouseVersion() const {
    return m_session.state().deviceVersion();
}

QString OthersTabViewModel::receiverVersion() const {
    return m_session.state().connection() == ConnectionKind::Receiver ? m_session.state().dongleVersion()
                                                                      : QString();
}

void OthersTabViewModel::askToRestore() {
    setResetFailed(false);
    setConfirmOpen(true);
}

void OthersTabViewModel::cancel() {
    if (m_resetting)
        return;
    setConfirmOpen(false);
}

void OthersTabViewModel::restore() {
    if (m_resetting)
        return;
    runRestore();
}

QCoro::Task<void> OthersTabViewModel::runRestore() {
    const QPointer<OthersTabViewModel> self(this);
    setResetFailed(false);
    setResetting(true);
    const QString profileName = m_session.shown().profile().name;
    const EditLanding landing = co_await m_session.factoryReset().restoreFactorySettings();
    if (!self)
        co_return;
    const bool done = isKept(landing);
    setResetting(false);
    setResetFailed(!done);
    if (done) {
        const bool mouseReset = landing == EditLanding::MouseAndProfile;
        if (m_toasts)
            m_toasts->show(ToastDescription{
                .title = QStringLiteral("restoreFactorySetting"),
                .description = mouseReset ? QStringLiteral("mouseReset") : QStringLiteral("profileResetOnly"),
                .values = {{QStringLiteral("name"), profileName}},
                .status = mouseReset ? ToastDescription::Status::Success : ToastDescription::Status::Info,
                .duration = ToastDescription::Duration::Long,
                .placement = ToastDescription::Placement::Top,
                .closable = true});
        setConfirmOpen(false);
    }
    emit restoreFinished(done);
}

void OthersTabViewModel::setConfirmOpen(bool open) {
    if (m_confirmOpen == open)
        return;
    m_confirmOpen = open;
    emit confirmOpenChanged();
}

void OthersTabViewModel::setResetting(bool resetting) {
    if (m_resetting == resetting)
        return;
    m_resetting = resetting;
    emit resettingChanged();
}

void OthersTabViewModel::setResetFailed(bool failed) {
    if (m_resetFailed == failed)
        return;
    m_resetFailed = failed;
    emit resetFailedChanged();
}
