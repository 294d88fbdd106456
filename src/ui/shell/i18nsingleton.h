#pragma once

#include "i18n/languageselection.h"

#include <QObject>
#include <QQmlEngine>

// The interface language as the screens' singleton I18n. The language lives below the screens' layer, so it
// is declared to QML from here rather than in its own class.
struct I18nSingleton {
    Q_GADGET
    QML_FOREIGN(LanguageSelection)
    QML_NAMED_ELEMENT(I18n)
    QML_SINGLETON

public:
    static LanguageSelection* create(QQmlEngine* engine, QJSEngine*);
};
