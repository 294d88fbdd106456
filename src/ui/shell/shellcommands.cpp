#include "ui/shell/shellcommands.h"

#include "ui/shell/shellobjects.h"

#include <QDesktopServices>

ShellCommands::ShellCommands(QObject* parent) : QObject(parent) {}

ShellCommands* ShellCommands::create(QQmlEngine* engine, QJSEngine*) {
    return ShellObjects::lend(ShellObjects::of(engine).shell);
}

void ShellCommands::updateTrayLanguage(const QString& lang) {
    emit trayLanguageRequested(lang);
}

bool ShellCommands::opensExternally(const QUrl& url) {
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("mailto"), QStringLiteral("tel")};
    return url.isValid() && schemes.contains(url.scheme());
}

bool ShellCommands::openLink(const QUrl& url) {
    return opensExternally(url) && QDesktopServices::openUrl(url);
}
