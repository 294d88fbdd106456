#pragma once

#include <QObject>
#include <QQmlEngine>

class LanguageSelection;
class Router;
class ScreenFactory;
class ShellCommands;

// The program's objects the screens reach as the typed singletons I18n, Router, Shell and Screens of the
// module "Krv512qx". Each engine sees the objects attached to it, so several engines (the program's and the
// tests') can live in one process; the objects stay owned by whoever created them.
class ShellObjects : public QObject {
    Q_OBJECT

public:
    struct Objects {
        LanguageSelection* i18n = nullptr;
        Router* router = nullptr;
        ShellCommands* shell = nullptr;
        ScreenFactory* screens = nullptr;
    };

    // Attach before the first screen loads: an engine makes each singleton once, when it is first used.
    static void attach(QQmlEngine& engine, const Objects& objects);
    // What was attached to the engine; nothing when nothing was.
    static Objects of(const QQmlEngine* engine);

    // For the singletons' create(): the engine takes ownership of what create() returns unless told not to.
    template <typename T> static T* lend(T* object) {
        if (object)
            QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        return object;
    }

private:
    ShellObjects(const Objects& objects, QQmlEngine& engine);

    Objects m_objects;
};
