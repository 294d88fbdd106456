#include "session/device/deviceconnection.h"

#include "hid/commandqueue.h"
#include "hid/hidregistry.h"
#include "protocol/mouseprotocol.h"
#include "session/runtimefolder.h"

#include <QCoro/QCoroTask>

#include <algorithm>

DeviceConnection::DeviceConnection(HidRegistry& registry, QObject* parent)
    : QObject(parent), m_registry(registry) {}

std::optional<HidDeviceEntry> DeviceConnection::chooseDevice(QList<HidDeviceEntry> devices,
                                                             const QString& productName) {
    if (devices.size() == 1)
        return devices.first();
    std::stable_sort(devices.begin(), devices.end(), [](const HidDeviceEntry& a, const HidDeviceEntry& b) {
        return a.vendorId < b.vendorId;
    });
    const auto chosen =
        std::find_if(devices.begin(), devices.end(), [&productName](const HidDeviceEntry& entry) {
            return productName.isEmpty() || entry.productName == productName;
        });
    if (chosen == devices.end())
        return std::nullopt;
    return *chosen;
}

QCoro::Task<MouseProtocol*> DeviceConnection::open(QList<HidFilter> filters, QString productName) {
    const QPointer<DeviceConnection> self(this);
    const bool force = false;
    const bool userAction = false;
    const QList<HidDeviceEntry> devices = co_await m_registry.devices(force, std::move(filters), userAction);
    if (!self)
        co_return nullptr;
    const std::optional<HidDeviceEntry> chosen = chooseDevice(devices, productName);
    if (!chosen)
        co_return nullptr;
    auto* mouse = new MouseProtocol(CommandQueue(m_registry, chosen->address), this);
    if (!m_open) {
        m_open = true;
        emit openChanged();
    }
    replace(mouse);
    co_return mouse;
}

void DeviceConnection::close() {
    if (m_open) {
        m_open = false;
        emit openChanged();
    }
    replace(nullptr);
}

void DeviceConnection::replace(MouseProtocol* mouse) {
    MouseProtocol* previous = m_mouse;
    m_mouse = mouse;
    if (previous != mouse) {
        emit mouseChanged();
        retire(previous);
    }
}

void DeviceConnection::beginReading(MouseProtocol* mouse) {
    m_reading.insert(mouse);
}

void DeviceConnection::endReading(MouseProtocol* mouse) {
    m_reading.remove(mouse);
    retire(mouse);
}

void DeviceConnection::retire(MouseProtocol* mouse) {
    // Still reading: the read's own end retires it.
    if (mouse && mouse != m_mouse && !m_reading.contains(mouse))
        mouse->deleteLater();
}

QCoro::Task<std::optional<DeviceLock>> DeviceConnection::lock(QPointer<MouseProtocol> mouse) const {
    const std::optional<HidDeviceEntry> entry =
        mouse ? m_registry.entry(mouse->api().address()) : std::nullopt;
    if (!entry || !entry->device)
        co_return std::nullopt;
    // The folder is looked up once: asking the system for it costs more than taking the lock.
    if (m_lockFolder.isEmpty())
        m_lockFolder = RuntimeFolder::path();
    const QString path = DeviceLock::pathFor(entry->device->sharedIdentity(), m_lockFolder);
    std::optional<DeviceLock> lock = co_await DeviceLock::acquire(path);
    co_return lock;
}
