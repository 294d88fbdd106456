#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>

class DeviceSession;
class DetailViewModel;
class ForegroundWatcher;
class GrantChooser;
class HidHotplugMonitor;
class HidRegistry;
class HomeViewModel;
class LanguageSelection;
class QJSEngine;
class QQmlEngine;
class SettingsStore;

// Makes each screen's view model with the page's own session. A view model belongs to the page item
// that asked for it and goes with it. Without devices (a program started without HID access) there are
// no view models and the screens show their empty state.
class ScreenFactory : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Screens)
    QML_SINGLETON
    Q_MOC_INCLUDE("ui/detail/detailviewmodel.h")
    Q_MOC_INCLUDE("ui/home/grantchooser.h")
    Q_MOC_INCLUDE("ui/home/homeviewmodel.h")
    Q_PROPERTY(GrantChooser* chooser READ chooser CONSTANT)

public:
    using Navigate = std::function<void(const QString& target)>;

    struct Devices {
        HidRegistry* registry = nullptr;
        HidHotplugMonitor* monitor = nullptr;
        SettingsStore* settings = nullptr;
        // Which programs have windows, for the link dialog; none where the program does not follow them.
        ForegroundWatcher* watcher = nullptr;
    };

    ScreenFactory(Devices devices, LanguageSelection& language, GrantChooser* chooser, Navigate navigate,
                  QObject* parent = nullptr);
    static ScreenFactory* create(QQmlEngine* engine, QJSEngine*);

    GrantChooser* chooser() const { return m_chooser; }

    Q_INVOKABLE HomeViewModel* home(QObject* owner);
    // query: the route's decoded query.
    Q_INVOKABLE DetailViewModel* detail(QObject* owner, const QVariantMap& query);

private:
    DeviceSession* makeSession() const;

    Devices m_devices;
    LanguageSelection& m_language;
    GrantChooser* m_chooser;
    Navigate m_navigate;
};
