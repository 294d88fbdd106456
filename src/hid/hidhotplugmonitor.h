#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class HidAccess;
class HidDevice;

// Passes the platform's device arrivals and removals on as "connect" and "remove" while it is started.
// The flag is shared: a stop by any screen silences it for all until the next start. A listener is a
// handle: subscribing one handle twice calls it twice, and off() removes every occurrence.
class HidHotplugMonitor : public QObject {
    Q_OBJECT

public:
    enum class Event { Connect, Remove };
    using Callback = std::function<void(HidDevice*)>;
    using Listener = std::shared_ptr<Callback>;

    explicit HidHotplugMonitor(HidAccess& access, QObject* parent = nullptr);

    static Listener makeListener(Callback callback) {
        return std::make_shared<Callback>(std::move(callback));
    }

    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const { return m_shouldMonitor; }

    // Both replace the list rather than change it, so a dispatch in progress is not affected.
    void on(Event event, const Listener& listener);
    void off(Event event, const Listener& listener);

private:
    void dispatch(Event event, HidDevice* device);
    QList<Listener>& listeners(Event event);

    HidAccess& m_access;
    bool m_shouldMonitor = false;
    bool m_hasMonitored = false;
    QList<Listener> m_connectListeners;
    QList<Listener> m_removeListeners;
};
