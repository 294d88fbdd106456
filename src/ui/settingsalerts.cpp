#include "ui/settingsalerts.h"

#include "session/settingsstore.h"
#include "ui/toastmodel.h"

#include <QPointer>

SettingsAlerts::Alert SettingsAlerts::alertFor(const SettingsNotice& notice, const QString& settingsPath) {
    const QString error = QStringLiteral("error");
    const QVariantMap problem{{QStringLiteral("path"), settingsPath},
                              {QStringLiteral("reason"), notice.reason}};
    using Kind = SettingsNotice::Kind;
    switch (notice.kind) {
    case Kind::FileSetAside:
        return {QStringLiteral("settingsSetAside"),
                notice.valuesKept ? QStringLiteral("settingsSetAsideKept")
                                  : QStringLiteral("settingsSetAsideDefaults"),
                error,
                {{QStringLiteral("path"), notice.keptAs}}};
    case Kind::FileUnreadable:
        return {QStringLiteral("settingsUnreadable"), QStringLiteral("settingsProblemDetail"), error,
                problem};
    case Kind::WriteFailed:
        return {QStringLiteral("settingsWriteFailed"), QStringLiteral("settingsWriteFailedDetail"), error,
                problem};
    case Kind::WriteRecovered:
        return {QStringLiteral("settingsWriteRecovered"),
                QStringLiteral("settingsWriteRecoveredDetail"),
                QStringLiteral("success"),
                {{QStringLiteral("path"), settingsPath}}};
    case Kind::TextKeptAside:
        return {QStringLiteral("settingsTextKeptAside"),
                QStringLiteral("settingsTextKeptAsideDetail"),
                error,
                {{QStringLiteral("key"), notice.key}, {QStringLiteral("keptAs"), notice.keptAs}}};
    }
    return {};
}

SettingsAlerts::SettingsAlerts(SettingsStore& settings, ToastModel& toasts, QObject* parent)
    : QObject(parent) {
    const QString path = settings.filePath();
    const QPointer<ToastModel> shown(&toasts);
    connect(&settings, &SettingsStore::noticed, this, [shown, path](const SettingsNotice& notice) {
        if (!shown)
            return;
        const Alert alert = alertFor(notice, path);
        shown->show(alert.title, alert.description, alert.status, true, QStringLiteral("top"), alert.values);
    });
}
