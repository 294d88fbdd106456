#include "hid/hidregistry.h"

#include "hid/commandline.h"
#include "hid/hidaccess.h"
#include "hid/hiddevicetype.h"
#include "hid/replybuffer.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QPointer>
#include <QUuid>

#include <algorithm>

Q_LOGGING_CATEGORY(lcHid, "krv.hid")

HidRegistry::HidRegistry(HidAccess& access, const MonotonicClock& clock, std::chrono::milliseconds replyBound,
                         QObject* parent)
    : QObject(parent), m_access(access), m_clock(clock), m_replyBound(replyBound) {
    connect(&m_access, &HidAccess::deviceDisconnected, this, &HidRegistry::forget);
}

HidRegistry::~HidRegistry() = default;

QString HidRegistry::normalizeProductName(const QString& name) {
    const QString dongle = QStringLiteral("USB DONGLE");
    return name.contains(dongle) ? dongle : name;
}

HidDeviceEntry HidRegistry::registerDevice(HidDevice* device) {
    if (device->address().isEmpty())
        device->setAddress(QUuid::createUuid().toString(QUuid::WithoutBraces));
    HidDeviceEntry entry{device,
                         1,
                         device->vendorId(),
                         device->productId(),
                         device->address(),
                         normalizeProductName(device->productName())};
    m_cache.insert(entry.address, entry);
    return entry;
}

std::optional<HidDeviceEntry> HidRegistry::entry(const QString& address) const {
    const auto it = m_cache.constFind(address);
    if (it == m_cache.constEnd())
        return std::nullopt;
    return *it;
}

QCoro::Task<QList<HidDevice*>> HidRegistry::getFilteredDevices() {
    const std::optional<HidAccess::DeviceList> granted = co_await m_access.getDevices();
    QList<HidDevice*> filtered;
    if (!granted)
        co_return filtered;
    for (HidDevice* device : *granted) {
        if (classifyHidDevice(device->info()) != HidDeviceType::Mouse)
            continue;
        const auto& collections = *device->info().collections;
        if (std::find(collections.begin(), collections.end(), CommandInterface) != collections.end())
            filtered << device;
    }
    co_return filtered;
}

QCoro::Task<HidRegistry::GrantOutcome> HidRegistry::requestDevice(QList<HidFilter> filters, bool userAction) {
    const std::optional<HidAccess::DeviceList> granted = co_await m_access.requestDevice(filters, userAction);
    if (!granted)
        co_return GrantOutcome{true, std::nullopt};
    GrantOutcome outcome;
    for (HidDevice* device : *granted) {
        const HidDeviceEntry entry = registerDevice(device);
        if (!outcome.device || entry.vendorId < outcome.device->vendorId)
            outcome.device = entry;
    }
    co_return outcome;
}

QCoro::Task<QList<HidDeviceEntry>> HidRegistry::devices(bool force, QList<HidFilter> filters,
                                                        bool userAction) {
    QList<HidDevice*> listed = co_await getFilteredDevices();
    if (listed.isEmpty() || force) {
        const GrantOutcome outcome = co_await requestDevice(filters, userAction);
        if (outcome.failed)
            co_return QList<HidDeviceEntry>();
        listed = co_await getFilteredDevices();
    }
    QList<HidDeviceEntry> entries;
    entries.reserve(listed.size());
    for (HidDevice* device : listed)
        entries << registerDevice(device);
    co_return entries;
}

void HidRegistry::forget(const HidDevice* device) {
    const QString address = device->address();
    if (!m_cache.remove(address))
        return;
    // Queues still on the address keep its line, and so its channel, until they go.
    m_commandLines.remove(address);
    ReplyBuffer* buffer = m_replyBuffers.take(address);
    if (!buffer)
        return;
    // Reads still waiting for the device end empty from the event loop, not inside the removal's signal.
    QMetaObject::invokeMethod(
        this,
        [buffer = QPointer<ReplyBuffer>(buffer)] {
            if (buffer)
                buffer->endWaitingReads();
            delete buffer; // a reader's continuation may have taken the registry and the buffer with it
        },
        Qt::QueuedConnection);
}

ReplyBuffer* HidRegistry::replyBuffer(const QString& address) {
    if (!m_cache.contains(address))
        return nullptr;
    ReplyBuffer*& buffer = m_replyBuffers[address];
    if (!buffer)
        buffer = new ReplyBuffer(m_clock, ReplyBuffer::DefaultCapacity, this);
    return buffer;
}

std::shared_ptr<CommandLine> HidRegistry::commandLine(const QString& address) {
    if (!m_cache.contains(address))
        return std::make_shared<CommandLine>();
    std::shared_ptr<CommandLine>& line = m_commandLines[address];
    if (!line)
        line = std::make_shared<CommandLine>();
    return line;
}
