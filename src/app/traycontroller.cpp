#include "app/traycontroller.h"

#include "app/programswitcher.h"
#include "app/trayicon.h"
#include "app/traymice.h"
#include "i18n/languageselection.h"
#include "session/onboardprofile.h"

#include <QCoro/QCoroTask>
#include <QPointer>

namespace {

using Fill = QHash<QString, QString>;

// A warning below the first threshold is the last before the mouse switches off.
bool isLast(const BatteryWarning& warning) {
    return warning.threshold < BatteryWarnings::Thresholds.front();
}

} // namespace

TrayController::TrayController(TrayIcon& tray, TrayMice* mice, LanguageSelection& language,
                               AutostartEntry autostart, QString program, QObject* parent)
    : QObject(parent), m_tray(tray), m_mice(mice), m_language(language), m_autostart(std::move(autostart)),
      m_program(std::move(program)), m_quitLanguage(language.lang()) {
    connect(&language, &LanguageSelection::languageChanged, this,
            [this] { setQuitLanguage(m_language.lang()); });
    connect(&tray, &TrayIcon::profileChosen, this,
            [this](const QString& device, const QString& profileId, const QString& profileName) {
                activate(device, {profileId, profileName});
            });
    connect(&tray, &TrayIcon::startAtLoginToggled, this, &TrayController::switchStartAtLogin);
    if (mice) {
        connect(mice, &TrayMice::changed, this, &TrayController::refresh);
        connect(mice, &TrayMice::batteryWarning, this,
                [this](const QString& device, const BatteryWarning& warning) {
                    notify(warningTitle(device), warningText(warning), isLast(warning));
                });
    }
    refresh();
}

void TrayController::setSwitcher(ProgramSwitcher* switcher) {
    m_switcher = switcher;
    connect(switcher, &ProgramSwitcher::followChanged, this, &TrayController::refresh);
    refresh();
}

void TrayController::setQuitLanguage(const QString& lang) {
    m_quitLanguage = lang;
    refresh();
}

void TrayController::notify(const QString& title, const QString& text, bool critical) {
    m_tray.notify(title, text, critical);
    emit notified(title, text);
}

void TrayController::refresh() {
    m_tray.show(content());
}

QString TrayController::profileName(const QString& stored) const {
    return stored == OnboardProfile::Name ? m_language.t(stored) : stored;
}

QString TrayController::batteryLine(const QString& device, std::optional<int> level, bool charging) const {
    if (!level)
        return m_language.t(QStringLiteral("trayBatteryUnknown"), Fill{{QStringLiteral("device"), device}});
    return m_language.t(
        charging ? QStringLiteral("trayBatteryCharging") : QStringLiteral("trayBattery"),
        Fill{{QStringLiteral("device"), device}, {QStringLiteral("level"), QString::number(*level)}});
}

TrayMenuContent TrayController::content() const {
    TrayMenuContent content;
    QStringList tip{QStringLiteral("KRV512QX")};
    if (m_mice) {
        for (const TrayMouse& mouse : m_mice->mice()) {
            const QString line = batteryLine(mouse.device, mouse.battery, mouse.charging);
            tip << line;
            TrayMenuContent::Mouse shown{mouse.device, line, {}, mouse.activeProfile, mouse.activating};
            const bool automatic = m_switcher && m_switcher->choseAutomatically(mouse.device);
            for (qsizetype position = 0; position < mouse.profiles.size(); ++position) {
                const RecordRef& profile = mouse.profiles.at(position);
                const QString name = profileName(profile.name);
                shown.profiles << TrayMenuContent::Profile{
                    automatic && position == mouse.activeProfile
                        ? m_language.t(QStringLiteral("trayProfileAutomatic"),
                                       Fill{{QStringLiteral("profile"), name}})
                        : name,
                    profile};
            }
            content.mice << shown;
        }
        content.noMouse = m_language.t(QStringLiteral("trayNoMouse"));
    }
    content.toolTip = tip.join(QLatin1Char('\n'));
    content.startAtLogin = m_language.t(QStringLiteral("trayStartAtLogin"));
    content.startsAtLogin = m_autostart.isEnabled();
    content.quit = TrayIcon::quitLabelFor(m_quitLanguage);
    return content;
}

QString TrayController::warningTitle(const QString& device) const {
    return m_language.t(QStringLiteral("batteryLowTitle"), Fill{{QStringLiteral("device"), device}});
}

QString TrayController::warningText(const BatteryWarning& warning) const {
    return m_language.t(isLast(warning) ? QStringLiteral("batteryCriticalText")
                                        : QStringLiteral("batteryLowText"),
                        Fill{{QStringLiteral("level"), QString::number(warning.level)}});
}

QCoro::Task<void> TrayController::activate(QString device, RecordRef profile) {
    const QPointer<TrayController> self(this);
    const Outcome failure = co_await m_mice->activate(device, profile);
    if (!self)
        co_return;
    if (failure)
        notify(m_language.t(QStringLiteral("activateFail")), m_language.t(failure->key), true);
    refresh();
}

void TrayController::switchStartAtLogin(bool on) {
    const std::optional<QString> error =
        on ? m_autostart.enable(m_program, QStringLiteral("KRV512QX")) : m_autostart.disable();
    if (error)
        notify(m_language.t(QStringLiteral("trayStartAtLogin")),
               m_language.t(QStringLiteral("autostartFailed"), Fill{{QStringLiteral("error"), *error}}),
               true);
    // The check mark shows what the folder holds, also when the switch failed.
    refresh();
}
