#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class TrayIcon;

// What the screens may ask of the shell: the tray's language and opening links outside the program.
class ShellCommands : public QObject {
    Q_OBJECT

public:
    explicit ShellCommands(TrayIcon* tray, QObject* parent = nullptr);

    // Without a tray there is nothing to relabel, which is not an error.
    Q_INVOKABLE void updateTrayLanguage(const QString& lang);

    // Links of the schemes http, https, mailto and tel go to the system's handler; others are refused.
    Q_INVOKABLE bool openLink(const QUrl& url);
    static bool opensExternally(const QUrl& url);

private:
    QPointer<TrayIcon> m_tray;
};
