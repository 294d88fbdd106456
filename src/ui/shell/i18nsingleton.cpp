#include "ui/shell/i18nsingleton.h"

#include "ui/shell/shellobjects.h"

LanguageSelection* I18nSingleton::create(QQmlEngine* engine, QJSEngine*) {
    return ShellObjects::lend(ShellObjects::of(engine).i18n);
}
