#pragma once

class QObject;
class QQmlEngine;

// Gives the screens the shell's objects as the singletons I18n, Router, Shell and Screens of the module
// "Krv512qx.Shell". Each engine sees the objects attached to it, so several engines (the program's and the
// tests') can live in one process; the objects stay owned by whoever created them.
class QmlShellObjects {
public:
    struct Objects {
        QObject* i18n = nullptr;
        QObject* router = nullptr;
        QObject* shell = nullptr;
        QObject* screens = nullptr;
    };

    static void attach(QQmlEngine& engine, const Objects& objects);
};
