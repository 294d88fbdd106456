#include "app/shellcommands.h"

#include "app/trayicon.h"

#include <QDesktopServices>

ShellCommands::ShellCommands(TrayIcon* tray, QObject* parent) : QObject(parent), m_tray(tray) {}

void ShellCommands::updateTrayLanguage(const QString& lang) {
    if (m_tray)
        m_tray->updateLanguage(lang);
}

bool ShellCommands::opensExternally(const QUrl& url) {
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("mailto"), QStringLiteral("tel")};
    return url.isValid() && schemes.contains(url.scheme());
}

bool ShellCommands::openLink(const QUrl& url) {
    return opensExternally(url) && QDesktopServices::openUrl(url);
}
