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

} // namespace

void QmlShellObjects::attach(QQmlEngine& engine, QObject* i18n, QObject* router, QObject* shell) {
    static std::once_flag registered;
    std::call_once(registered, [] {
        const char* uri = "Krv512qx.Shell";
        qmlRegisterSingletonType<QObject>(uri, 1, 0, I18nName, attachedObject<I18nName>);
        qmlRegisterSingletonType<QObject>(uri, 1, 0, RouterName, attachedObject<RouterName>);
        qmlRegisterSingletonType<QObject>(uri, 1, 0, ShellName, attachedObject<ShellName>);
    });
    engine.setProperty(I18nName, QVariant::fromValue(i18n));
    engine.setProperty(RouterName, QVariant::fromValue(router));
    engine.setProperty(ShellName, QVariant::fromValue(shell));
}
