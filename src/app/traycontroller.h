#pragma once

#include "app/autostartentry.h"
#include "app/traymenucontent.h"

#include <QCoro/QCoroFwd>
#include <QObject>
#include <QPointer>
#include <QString>

class LanguageSelection;
class ProgramSwitcher;
class TrayIcon;
class TrayMice;
struct BatteryWarning;

// Keeps the tray icon telling what the tray's mice and the autostart entry hold, in the interface's
// language, and carries out what is chosen in its menu: a profile activated, "Start at login" switched, a
// battery warning shown as a desktop notification.
class TrayController : public QObject {
    Q_OBJECT

public:
    // mice: none for a program without HID access. program: what the autostart entry starts.
    TrayController(TrayIcon& tray, TrayMice* mice, LanguageSelection& language, AutostartEntry autostart,
                   QString program, QObject* parent = nullptr);

    // The quit item's language, as the shell command sets it; the interface's language sets it too.
    void setQuitLanguage(const QString& lang);

    // The profiles that follow the program in front: the menu marks a profile loaded for it.
    void setSwitcher(ProgramSwitcher* switcher);

    TrayMenuContent content() const;

signals:
    // A desktop notification was given: a battery warning, or what went wrong with a menu choice.
    void notified(const QString& title, const QString& text);

private:
    void refresh();
    void notify(const QString& title, const QString& text, bool critical);
    QCoro::Task<void> activate(QString device, RecordRef profile);
    void switchStartAtLogin(bool on);
    QString profileName(const QString& stored) const;
    QString batteryLine(const QString& device, std::optional<int> level, bool charging) const;
    // The warning's notification: its title and text.
    QString warningTitle(const QString& device) const;
    QString warningText(const BatteryWarning& warning) const;

    TrayIcon& m_tray;
    TrayMice* m_mice;
    QPointer<ProgramSwitcher> m_switcher;
    LanguageSelection& m_language;
    AutostartEntry m_autostart;
    QString m_program;
    QString m_quitLanguage;
};
