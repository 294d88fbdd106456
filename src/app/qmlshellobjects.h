#pragma once

class QObject;
class QQmlEngine;

// Gives the screens the shell's objects as the singletons I18n, Router and Shell of the module
// "Krv512qx.Shell". Each engine sees the objects attached to it, so several engines (the program's and
// the tests') can live in one process; the objects stay owned by whoever created them.
class QmlShellObjects {
public:
    static void attach(QQmlEngine& engine, QObject* i18n, QObject* router, QObject* shell);
};
