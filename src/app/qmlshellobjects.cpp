#include "app/qmlshellobjects.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QVariant>

#include <mutex>

namespace {

template <const char* Name> QObject* attachedObject(QQmlEngine* engine, QJSEngine*) {
    auto* object = engine->property(Name).value<QObject*>();
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

constexpr char I18nName[] = "I18n";
constexpr char RouterName[] = "Router";
constexpr char ShellName[] = "Shell";
constexpr char ScreensName[] = "Screens";

} // namespace

void QmlShellObjects::attach(QQmlEngine& engine, const Objects& objects) {
    static std::once_flag registered;
    std::call_once(registered, [] {
        const char* uri = "Krv512qx.Shell";
        qmlRegisterSingletonType<QObject>(uri, 1, 0, I18nName, attachedObject<I18nName>);
        qmlRegisterSingletonType<QObject>(uri, 1, 0, RouterName, attachedObject<RouterName>);
        qmlRegisterSingletonType<QObject>(uri, 1, 0, ShellName, attachedObject<ShellName>);
        qmlRegisterSingletonType<QObject>(uri, 1, 0, ScreensName, attachedObject<ScreensName>);
    });
    engine.setProperty(I18nName, QVariant::fromValue(objects.i18n));
    engine.setProperty(RouterName, QVariant::fromValue(objects.router));
    engine.setProperty(ShellName, QVariant::fromValue(objects.shell));
    engine.setProperty(ScreensName, QVariant::fromValue(objects.screens));
}
