#include "app/demo/democontrols.h"

#include "hid/monotonicclock.h"
#include "sim/simulatedhidaccess.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

std::unique_ptr<SimulatedHidAccess> DemoControls::makeBus() {
    auto bus =
        std::make_unique<SimulatedHidAccess>(MonotonicClock::system(), SimulatedHidAccess::Grants::All);
    bus->plug(VirtualMouse::Connection::Cable);
    bus->plug(VirtualMouse::Connection::Receiver);
    return bus;
}

DemoControls::DemoControls(SimulatedHidAccess& bus, QObject* parent) : QObject(parent), m_bus(bus) {
    for (SimulatedHidDevice* device : bus.pluggedDevices()) {
        if (device->mouse().connection() == VirtualMouse::Connection::Cable)
            m_cable = device;
        else
            m_receiver = device;
    }
}

void DemoControls::toggleCable() {
    toggle(m_cable, true);
}

void DemoControls::toggleReceiver() {
    toggle(m_receiver, false);
}

void DemoControls::toggle(QPointer<SimulatedHidDevice>& device, bool cable) {
    if (device) {
        // The device object goes on the next pass of the event loop; it is out of the bus now.
        m_bus.unplug(device);
        device = nullptr;
    } else {
        device = m_bus.plug(cable ? VirtualMouse::Connection::Cable : VirtualMouse::Connection::Receiver);
    }
    emit pluggedChanged();
}

void DemoControls::pressDpiButton() {
    if (SimulatedHidDevice* device = m_cable ? m_cable.data() : m_receiver.data())
        device->pressDpiButton();
}

QString DemoControls::showIn(QQmlEngine& engine, QQuickWindow* window) {
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Krv512qx/DemoMenu.qml")));
    QObject* menu = component.create();
    auto* item = qobject_cast<QQuickItem*>(menu);
    if (!item) {
        delete menu;
        return component.errorString();
    }
    const auto showPlugged = [this, item] {
        item->setProperty("cablePlugged", cablePlugged());
        item->setProperty("receiverPlugged", receiverPlugged());
    };
    showPlugged();
    connect(this, &DemoControls::pluggedChanged, item, showPlugged);
    connect(item, SIGNAL(cableToggled()), this, SLOT(toggleCable()));
    connect(item, SIGNAL(receiverToggled()), this, SLOT(toggleReceiver()));
    connect(item, SIGNAL(dpiButtonPressed()), this, SLOT(pressDpiButton()));
    item->setParent(window->contentItem());
    item->setParentItem(window->contentItem());
    return {};
}
