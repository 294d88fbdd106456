#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// What the screens may ask of the shell: the tray's language and opening links outside the program.
class ShellCommands : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Shell)
    QML_SINGLETON

public:
    // No default for the parent: an engine makes a type that can be made without arguments itself and
    // would never ask create() for the program's own object.
    explicit ShellCommands(QObject* parent);
    static ShellCommands* create(QQmlEngine* engine, QJSEngine*);

    // Asks whoever shows a tray to relabel it; without a tray nobody listens, which is not an error.
    Q_INVOKABLE void updateTrayLanguage(const QString& lang);

    // Links of the schemes http, https, mailto and tel go to the system's handler; others are refused.
    Q_INVOKABLE bool openLink(const QUrl& url);
    static bool opensExternally(const QUrl& url);

signals:
    void trayLanguageRequested(const QString& lang);
};
