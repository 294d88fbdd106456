#pragma once

#include "session/applicationidentity.h"

#include <QList>
#include <QString>

// What the configurator, krv512qx, says of itself: its --help and its manual page read these texts, so
// they cannot disagree. All in this header, so that the configurator takes it without the command line's
// library.
class ConfiguratorUsage {
public:
    struct Option {
        QString name;
        QString description;
    };

    static inline const QString Program = QStringLiteral("krv512qx");
    static inline const QString HiddenOption = QStringLiteral("--hidden");
    static inline const QString HelpOption = QStringLiteral("--help");

    static QString synopsis() { return Program + QStringLiteral(" [%1]").arg(HiddenOption); }

    // For the manual page's NAME line.
    static QString purpose() { return QStringLiteral("configurator for the KRV512QX wireless gaming mouse"); }

    // Where the configurator and krv512qx-ctl keep the settings, profiles and macros, for a user whose
    // XDG_DATA_HOME is the default.
    static QString settingsFolder() {
        const ApplicationIdentity identity = ApplicationIdentity::configurator();
        return QStringLiteral("~/.local/share/%1/%2/settings/")
            .arg(identity.organizationName, identity.applicationName);
    }

    // The entry Start at login writes, for a user whose XDG_CONFIG_HOME is the default.
    static QString autostartEntry() {
        return QStringLiteral("~/.config/autostart/%1.desktop")
            .arg(ApplicationIdentity::configurator().applicationName.toLower());
    }

    // Paragraphs separated by empty lines.
    static QString description() {
        return QStringLiteral(
                   "Reads and changes what the KRV512QX mouse keeps on board: DPI levels, report rate, sleep "
                   "and\n"
                   "wake-up, scroll direction, the functions of its five buttons and macros recorded on the\n"
                   "computer. Keeps named profiles for each device, with export and import.\n"
                   "\n"
                   "One configurator runs at a time: starting it again shows the window of the one running.\n"
                   "Closing the window hides it in the tray, and Quit in the tray's menu ends the program. "
                   "The\n"
                   "tray shows the battery of each mouse present and warns when it runs low, switches the\n"
                   "stored profiles, and holds Start at login, which writes %1\n"
                   "to start the program hidden at the next login. On a desktop without a tray, closing the\n"
                   "window ends the program.\n"
                   "\n"
                   "krv512qx-ctl changes the same settings from the command line.")
            .arg(autostartEntry());
    }

    static QList<Option> options() {
        return {
            {HiddenOption,
             QStringLiteral("start with the window hidden in the tray, as Start at login does; on a desktop\n"
                            "without a tray the window shows all the same")},
            {HelpOption, QStringLiteral("show this help and end")},
        };
    }

    // What --help prints.
    static QString help() {
        QString text = QStringLiteral("Usage: ") + synopsis() + QStringLiteral("\n\n") + description() +
                       QStringLiteral("\n\nOptions:\n");
        for (const Option& option : options())
            text += QStringLiteral("  ") + option.name + QLatin1Char('\n') + indented(option.description);
        return text;
    }

private:
    static QString indented(const QString& text) {
        QString lines;
        for (const QString& line : text.split(QLatin1Char('\n')))
            lines += QStringLiteral("      ") + line + QLatin1Char('\n');
        return lines;
    }
};
