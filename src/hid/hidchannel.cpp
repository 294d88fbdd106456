#include "hid/hidchannel.h"

#include "hid/hidregistry.h"
#include "hid/monotonicclock.h"
#include "hid/replybuffer.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcHid)

HidChannel::HidChannel(HidRegistry& registry, QString address, QObject* parent)
    : QObject(parent), m_registry(registry) {
    m_opened.complete({});
    const std::optional<HidDeviceEntry> entry = registry.entry(address);
    if (!entry)
        return;
    m_interface = entry->interface;
    m_vendorId = entry->vendorId;
    m_productId = entry->productId;
    m_productName = entry->productName;
    m_address = entry->address;
    m_hasDevice = true;
    m_device = entry->device;
    registry.replyBuffer(m_address);
    if (m_device && !m_device->isOpened())
        open();
}

QCoro::Task<> HidChannel::open() {
    if (!m_device || m_device->isOpened() || !m_opened.isComplete())
        co_return;
    ReplyBuffer* buffer = m_registry.replyBuffer(m_address);
    if (!buffer)
        co_return;
    m_opened = Completion<QString>();
    const Completion<QString> opened = m_opened;
    // Another channel of the address may be opening the device too: the buffer takes each report once.
    connect(m_device, &HidDevice::inputReport, buffer, &ReplyBuffer::onInputReport, Qt::UniqueConnection);
    const QString error = co_await m_device->open();
    if (!error.isEmpty())
        qCWarning(lcHid) << error;
    opened.complete(error);
}

void HidChannel::addListeners(const QObject* owner, HidDevice::InputHandler handler) {
    if (m_device)
        m_device->addInputReportHandler(owner, std::move(handler));
}

QCoro::Task<HidChannel::Target> HidChannel::openedDevice() {
    const QPointer<HidChannel> self(this);
    const Completion<QString> opened = m_opened;
    const QString error = co_await opened;
    if (!error.isEmpty())
        co_return Target{nullptr, error};
    if (!self || !self->m_device)
        co_return Target{nullptr, HidDevice::GoneError};
    co_return Target{self->m_device, {}};
}

QCoro::Task<HidWriteResult> HidChannel::hid_write(QByteArray frame) {
    const MonotonicClock& clock = m_registry.clock();
    const bool hasDevice = m_hasDevice;
    const Target target = co_await openedDevice();
    if (!hasDevice)
        co_return HidWriteResult{{}, clock.nowMs()};
    if (!target.device)
        co_return HidWriteResult{target.error, clock.nowMs()};
    const auto reportId = static_cast<quint8>(frame.isEmpty() ? 0 : frame.at(0));
    // Taking the report id off the front of a frame no one else holds moves its start, not its bytes.
    QByteArray data = std::move(frame);
    data.remove(0, 1);
    co_return co_await target.device->sendReport(reportId, data);
}

QCoro::Task<HidReply> HidChannel::readP(qint64 sinceMs, quint8 command) {
    if (!m_hasDevice)
        co_return HidReply{{}, QStringLiteral("no device at this address")};
    // The registry drops the buffer of a device that has gone: nothing will answer, so the reply is empty
    // now.
    ReplyBuffer* buffer = m_registry.replyBuffer(m_address);
    if (!buffer)
        co_return HidReply{};
    const Completion<QByteArray> reply = buffer->read(sinceMs, command, m_registry.replyBound());
    // GCC 12 destroys temporaries twice when they stand in the same expression as a co_await (inside a
    // braced initialiser, or as arguments of the awaited call): every awaited value and argument is a
    // named local in this code base.
    QByteArray data = co_await reply;
    co_return HidReply{data, {}};
}

QCoro::Task<HidWriteResult> HidChannel::sendRawReport(quint8 reportId, QByteArray data) {
    const MonotonicClock& clock = m_registry.clock();
    const Target target = co_await openedDevice();
    if (!target.device)
        co_return HidWriteResult{target.error, clock.nowMs()};
    co_return co_await target.device->sendReport(reportId, data);
}

QCoro::Task<std::optional<QByteArray>> HidChannel::hid_send_feature_report(quint8 reportId,
                                                                           QByteArray frame) {
    const Target target = co_await openedDevice();
    if (!target.device)
        co_return std::nullopt;
    const QByteArray data = frame.mid(1);
    const HidWriteResult sent = co_await target.device->sendFeatureReport(reportId, data);
    if (!sent.ok() || !target.device)
        co_return std::nullopt;
    co_return co_await target.device->receiveFeatureReport(reportId);
}

QCoro::Task<std::optional<QByteArray>> HidChannel::hid_get_feature_report(quint8 reportId, QByteArray) {
    const Target target = co_await openedDevice();
    if (!target.device)
        co_return std::nullopt;
    co_return co_await target.device->receiveFeatureReport(reportId);
}
