#include "hid/hidhotplugmonitor.h"

#include "hid/hidaccess.h"

HidHotplugMonitor::HidHotplugMonitor(HidAccess& access, QObject* parent)
    : QObject(parent), m_access(access) {}

void HidHotplugMonitor::startMonitoring() {
    m_shouldMonitor = true;
    if (m_hasMonitored)
        return;
    m_hasMonitored = true;
    connect(&m_access, &HidAccess::deviceConnected, this,
            [this](HidDevice* device) { dispatch(Event::Connect, device); });
    connect(&m_access, &HidAccess::deviceDisconnected, this,
            [this](HidDevice* device) { dispatch(Event::Remove, device); });
}

void HidHotplugMonitor::stopMonitoring() {
    m_shouldMonitor = false;
}

QList<HidHotplugMonitor::Listener>& HidHotplugMonitor::listeners(Event event) {
    return event == Event::Connect ? m_connectListeners : m_removeListeners;
}

void HidHotplugMonitor::on(Event event, const Listener& listener) {
    QList<Listener> next = listeners(event);
    next.append(listener);
    listeners(event) = next;
}

void HidHotplugMonitor::off(Event event, const Listener& listener) {
    QList<Listener> next = listeners(event);
    next.removeAll(listener);
    listeners(event) = next;
}

void HidHotplugMonitor::dispatch(Event event, HidDevice* device) {
    if (!m_shouldMonitor)
        return;
    const QList<Listener> snapshot = listeners(event);
    for (const Listener& listener : snapshot)
        (*listener)(device);
}
