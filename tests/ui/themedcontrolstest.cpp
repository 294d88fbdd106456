#include "i18n/languageselection.h"
#include "ui/shell/shellobjects.h"

#include <QAccessible>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQuickTest>

// What an assistive tool sees of an item, and its actions, through Qt's accessibility interfaces.
class AccessibilityProbe : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE int role(QQuickItem* item) const {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
        return face ? int(face->role()) : -1;
    }

    Q_INVOKABLE QString name(QQuickItem* item) const {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
        return face ? face->text(QAccessible::Name) : QString();
    }

    // "press" or "toggle"; false when the item offers no actions.
    Q_INVOKABLE bool act(QQuickItem* item, const QString& action) const {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
        if (!face || !face->actionInterface())
            return false;
        face->actionInterface()->doAction(action == QLatin1String("toggle")
                                              ? QAccessibleActionInterface::toggleAction()
                                              : QAccessibleActionInterface::pressAction());
        return true;
    }
};

class Setup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        // Qt 6.4 does not yet search the folder where the module's qmldir is embedded.
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        ShellObjects::attach(*engine, {.i18n = &m_language});
        qmlRegisterSingletonInstance("KrvTest", 1, 0, "Accessibility", &m_probe);
    }

private:
    LanguageSelection m_language{
        {[] { return std::optional<QString>(QStringLiteral("en_US")); }, [](const QString&) {}}};
    AccessibilityProbe m_probe;
};

QUICK_TEST_MAIN_WITH_SETUP(themedcontrols, Setup)
#include "themedcontrolstest.moc"
