#include "i18n/languageselection.h"
#include "ui/shell/shellobjects.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <memory>

// Screens bind their texts through Tr.t; a change of language must reach every such binding at once,
// without the screen being created again.
class TrTest : public QObject {
    Q_OBJECT

private slots:
    void bindingsFollowTheLanguage();
};

void TrTest::bindingsFollowTheLanguage() {
    std::optional<QString> stored;
    LanguageSelection language(
        {[&stored] { return stored; }, [&stored](const QString& code) { stored = code; }});
    QQmlEngine engine;
    // Qt 6.4 does not yet search the folder where the module's qmldir is embedded.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    ShellObjects::attach(engine, {.i18n = &language});

    QQmlComponent component(&engine);
    component.setData("import QtQuick; import Krv512qx; Item { property string a: Tr.t(\"52\"); "
                      "property string b: Tr.t(\"lessThan\", {val: 5}) }",
                      QUrl());
    const std::unique_ptr<QObject> item(component.create());
    QVERIFY2(item, qPrintable(component.errorString()));

    struct Texts {
        QString lang;
        QString a;
        QString b;
    };
    const Texts steps[] = {
        {QString(), QString::fromUtf8("灯光设置"), QString::fromUtf8("低于5")},
        {QStringLiteral("en_US"), QStringLiteral("Lighting Settings"), QStringLiteral("Less than 5")},
        {QStringLiteral("zh_CN"), QString::fromUtf8("灯光设置"), QString::fromUtf8("低于5")},
    };
    for (const Texts& step : steps) {
        if (!step.lang.isEmpty())
            language.changeLanguage(step.lang);
        QCOMPARE(item->property("a").toString(), step.a);
        QCOMPARE(item->property("b").toString(), step.b);
    }
}

QTEST_MAIN(TrTest)
#include "trtest.moc"
