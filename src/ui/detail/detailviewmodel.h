#pragma once

#include "hid/hidhotplugmonitor.h"
#include "ui/detail/detailtabmodel.h"
#include "ui/detail/profiles/profilepanelviewmodel.h"

#include <QCoro/QCoroFwd>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class DeviceSession;
class ToastModel;

// The detail screen's frame: connects its own session to the mouse named by the route, follows device
// arrivals (connect again) and removals (forget the mouse and go back), and keeps the chosen tab. While
// the session has no mouse, the view draws nothing but its background.
class DetailViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by Screens.detail()")
    Q_PROPERTY(QString productName READ productName CONSTANT)
    // Whether the session has a mouse; until it has, the screen shows nothing but its background.
    Q_PROPERTY(bool mouseConnected READ mouseConnected NOTIFY mouseConnectedChanged)
    Q_PROPERTY(bool connecting READ connecting NOTIFY connectingChanged)
    Q_PROPERTY(QString selectedTab READ selectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(DetailTabModel* tabs READ tabs CONSTANT)
    Q_PROPERTY(QString modelName READ modelName NOTIFY modelNameChanged)
    Q_PROPERTY(bool wired READ wired NOTIFY wiredChanged)
    Q_PROPERTY(QString batteryPicture READ batteryPicture NOTIFY batteryPictureChanged)
    Q_PROPERTY(int battery READ battery NOTIFY batteryPictureChanged)
    Q_PROPERTY(ProfilePanelViewModel* profilePanel READ profilePanel CONSTANT)

public:
    using Back = std::function<void()>;

    // The session is the page's own and becomes this object's child. toasts: where the tabs' toasts show
    // (none without). hostDeviceName: the name a host that embeds the screen supplies, used wherever the
    // screen connects without a product name.
    DetailViewModel(DeviceSession* session, HidHotplugMonitor& monitor, ToastModel* toasts, Back back,
                    QString productName, QString hostDeviceName = {}, QObject* parent = nullptr);
    ~DetailViewModel() override;

    QString productName() const { return m_productName; }
    // The screen's own session; its panels bind to typed objects made from it, never to it directly.
    DeviceSession* session() const { return m_session; }
    ToastModel* toasts() const { return m_toasts; }
    bool mouseConnected() const;
    bool connecting() const { return m_connecting; }
    QString selectedTab() const { return m_selectedTab; }
    DetailTabModel* tabs() const { return m_tabs; }
    QString modelName() const { return m_modelName; }
    bool wired() const;
    QString batteryPicture() const;
    int battery() const;
    // The tab whose view model is of this type.
    template <typename ViewModel> ViewModel* tab() const { return m_tabs->viewModel<ViewModel>(); }
    ProfilePanelViewModel* profilePanel() const { return m_profilePanel; }

    // Selects the tab; unknown keys are ignored.
    Q_INVOKABLE void selectTab(const QString& key);
    // The header's way back to the home screen.
    Q_INVOKABLE void goBack();
    // Ends the subscriptions and the monitoring; the screen that replaces this one starts its own.
    Q_INVOKABLE void close();

signals:
    void mouseConnectedChanged();
    void connectingChanged();
    void selectedTabChanged();
    void modelNameChanged();
    void wiredChanged();
    void batteryPictureChanged();

private:
    void connectOnEntry();
    QCoro::Task<void> connectNamed(QString productName);
    void connectAny();
    void onDeviceRemoved();
    void updateModelName();
    void initProfilesWhenEmpty();
    void setConnecting(bool connecting);

    DeviceSession* m_session;
    ToastModel* m_toasts;
    HidHotplugMonitor& m_monitor;
    Back m_back;
    QString m_productName;
    QString m_hostDeviceName;
    DetailTabModel* m_tabs;
    ProfilePanelViewModel* m_profilePanel;
    HidHotplugMonitor::Listener m_connectEvent;
    HidHotplugMonitor::Listener m_removeEvent;
    QString m_selectedTab = DetailTabModel::tabs().first().key;
    QString m_modelName;
    bool m_connecting = false;
    bool m_subscribed = false;
};
