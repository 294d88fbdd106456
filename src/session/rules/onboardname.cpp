#include "session/rules/onboardname.h"

#include "session/onboardprofile.h"

const QStringList& onboardNameTexts() {
    static const QStringList texts{
        QStringLiteral("板载配置"),
        QStringLiteral("Встроеная конфигурация"),
        QStringLiteral("Konfiguracja pokładowa."),
        QStringLiteral("온보드 구성"),
        QStringLiteral("オンボード設定"),
        QStringLiteral("Configuration intégrée"),
        QStringLiteral("Configuración integrada"),
        QStringLiteral("Onboard configuration"),
        QStringLiteral("Onboard-Konfiguration"),
    };
    return texts;
}

std::optional<QList<ProfileRecord>> normaliseOnboardNames(QList<ProfileRecord> profiles) {
    bool renamed = false;
    for (ProfileRecord& profile : profiles) {
        if (onboardNameTexts().contains(profile.name)) {
            profile.name = OnboardProfile::Name.toString();
            renamed = true;
        }
    }
    if (!renamed)
        return std::nullopt;
    return profiles;
}
