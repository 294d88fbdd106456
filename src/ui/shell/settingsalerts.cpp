#include "ui/shell/settingsalerts.h"

#include "session/settingsstore.h"
#include "ui/shell/toastmodel.h"

#include <QPointer>

namespace {

ToastDescription lastingAlert(const QString& title, const QString& description,
                              ToastDescription::Status status, const QVariantMap& values) {
    return {.title = title,
            .description = description,
            .values = values,
            .status = status,
            .duration = ToastDescription::Duration::Long};
}

} // namespace

ToastDescription SettingsAlerts::alertFor(const SettingsNotice& notice) {
    const auto error = ToastDescription::Status::Error;
    const QVariantMap problem{{QStringLiteral("path"), notice.file},
                              {QStringLiteral("reason"), notice.reason}};
    using Kind = SettingsNotice::Kind;
    switch (notice.kind) {
    case Kind::FileSetAside:
        return lastingAlert(QStringLiteral("settingsSetAside"),
                            notice.valuesKept ? QStringLiteral("settingsSetAsideKept")
                                              : QStringLiteral("settingsSetAsideDefaults"),
                            error, {{QStringLiteral("path"), notice.keptAs}});
    case Kind::FileUnreadable:
        return lastingAlert(QStringLiteral("settingsUnreadable"), QStringLiteral("settingsProblemDetail"),
                            error, problem);
    case Kind::WriteFailed:
        return lastingAlert(QStringLiteral("settingsWriteFailed"),
                            QStringLiteral("settingsWriteFailedDetail"), error, problem);
    case Kind::WriteRecovered:
        return lastingAlert(QStringLiteral("settingsWriteRecovered"),
                            QStringLiteral("settingsWriteRecoveredDetail"), ToastDescription::Status::Success,
                            {{QStringLiteral("path"), notice.file}});
    case Kind::TextKeptAside:
        return lastingAlert(QStringLiteral("settingsTextKeptAside"),
                            QStringLiteral("settingsTextKeptAsideDetail"), error,
                            {{QStringLiteral("key"), notice.key}, {QStringLiteral("keptAs"), notice.keptAs}});
    }
    return {};
}

SettingsAlerts::SettingsAlerts(SettingsStore& settings, ToastModel& toasts, QObject* parent)
    : QObject(parent) {
    const QPointer<ToastModel> shown(&toasts);
    connect(&settings, &SettingsStore::noticed, this, [shown](const SettingsNotice& notice) {
        if (!shown)
            return;
        shown->show(alertFor(notice));
    });
}
