#include "cli/deliverywatch.h"

#include "hid/hidaccess.h"
#include "hid/hiddevice.h"
#include "protocol/mouseprotocol.h"

DeliveryWatch::DeliveryWatch(HidAccess& access, QObject* parent) : QObject(parent) {
    connect(&access, &HidAccess::deviceDisconnected, this,
            [this](HidDevice* device) { m_departed.insert(device->address()); });
}

void DeliveryWatch::follow(MouseProtocol* mouse) {
    m_mouse = mouse;
    connect(mouse, &MouseProtocol::unanswered, this, [this] { ++m_unanswered; });
}

bool DeliveryWatch::departed() const {
    return m_mouse && m_departed.contains(m_mouse->api().address());
}
