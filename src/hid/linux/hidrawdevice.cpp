#include "hid/linux/hidrawdevice.h"

#include "hid/linux/hidrawio.h"

#include <QCoro/QCoroTask>

#include <cerrno>
#include <cstring>

namespace {

// Feature reports of this size hold every feature report the mouse has.
constexpr int FeatureReportLength = 64;

} // namespace

HidrawDevice::HidrawDevice(HidrawNode node, NodeOpener openNode, const MonotonicClock& clock, QObject* parent)
    : HidDevice(infoWithCollections(node.info, node.reportDescriptor), parent), m_node(std::move(node)),
      m_descriptor(ReportDescriptor::parse(m_node.reportDescriptor)), m_openNode(std::move(openNode)),
      m_clock(clock) {}

HidrawDevice::~HidrawDevice() {
    // Whatever the failed requests' continuations do next finds the device gone, not half destroyed.
    m_detached = true;
    m_io.reset();
    failPending();
}

HidDeviceInfo HidrawDevice::infoWithCollections(HidDeviceInfo info, const QByteArray& descriptorBytes) {
    info.reportDescriptor = descriptorBytes;
    const ReportDescriptor descriptor = ReportDescriptor::parse(descriptorBytes);
    // A descriptor that cannot be read leaves the device without collections: it is listed as nothing.
    if (descriptor.ok())
        info.collections = descriptor.hidCollections();
    return info;
}

QCoro::Task<QString> HidrawDevice::open() {
    if (m_detached)
        co_return GoneError;
    if (isOpened())
        co_return QString();
    const int fd = m_openNode(m_node.devnode);
    if (fd < 0)
        co_return QStringLiteral("cannot open %1: %2")
            .arg(m_node.devnode, QString::fromLocal8Bit(std::strerror(errno)));

    // The callbacks run on the I/O thread; this object outlives it (the destructor ends the thread first).
    HidrawIo::Callbacks callbacks;
    callbacks.report = [this](const QByteArray& raw, qint64 stampMs) {
        QMetaObject::invokeMethod(
            this, [this, raw, stampMs] { receive(raw, stampMs); }, Qt::QueuedConnection);
    };
    callbacks.written = [this](quint64 job, const HidWriteResult& result) {
        QMetaObject::invokeMethod(
            this, [this, job, result] { finishWrite(job, result); }, Qt::QueuedConnection);
    };
    callbacks.featureRead = [this](quint64 job, const std::optional<QByteArray>& data) {
        QMetaObject::invokeMethod(
            this, [this, job, data] { finishFeatureRead(job, data); }, Qt::QueuedConnection);
    };
    callbacks.gone = [this](const QString&) {
        QMetaObject::invokeMethod(
            this, [this] { emit vanished(); }, Qt::QueuedConnection);
    };
    m_io = std::make_unique<HidrawIo>(fd, m_clock, std::move(callbacks));
    setOpened(true);
    co_return QString();
}

QByteArray HidrawDevice::withReportId(quint8 reportId, const QByteArray& data) const {
    // hidraw takes the report id as the first byte, 0 when the device does not number its reports.
    return QByteArray(1, char(reportId)) + data;
}

QCoro::Task<HidWriteResult> HidrawDevice::writeReport(quint8 reportId, QByteArray data) {
    return submit(false, withReportId(reportId, data));
}

QCoro::Task<HidWriteResult> HidrawDevice::sendFeatureReport(quint8 reportId, QByteArray data) {
    return submit(true, withReportId(reportId, data));
}

QCoro::Task<HidWriteResult> HidrawDevice::submit(bool feature, QByteArray bytes) {
    if (m_detached || !m_io)
        co_return HidWriteResult{m_detached ? GoneError : NotOpen, m_clock.nowMs()};
    const Completion<HidWriteResult> done;
    m_writes.insert(feature ? m_io->sendFeature(bytes) : m_io->write(bytes), done);
    const HidWriteResult result = co_await done;
    co_return result;
}

QCoro::Task<std::optional<QByteArray>> HidrawDevice::receiveFeatureReport(quint8 reportId) {
    if (m_detached || !m_io)
        co_return std::nullopt;
    const Completion<std::optional<QByteArray>> done;
    m_featureReads.insert(m_io->readFeature(reportId, FeatureReportLength), done);
    const std::optional<QByteArray> report = co_await done;
    // The first byte is the report id, as the ioctl returns it.
    co_return report ? std::optional(report->mid(1)) : std::nullopt;
}

void HidrawDevice::receive(const QByteArray& raw, qint64 stampMs) {
    if (m_detached || raw.isEmpty())
        return;
    const bool numbered = m_descriptor.numbered;
    const int reportId = numbered ? quint8(raw.at(0)) : 0;
    if (m_descriptor.deliversInputReport(reportId))
        deliverInputReport({numbered ? raw.mid(1) : raw, stampMs});
}

void HidrawDevice::finishWrite(quint64 job, const HidWriteResult& result) {
    const auto it = m_writes.find(job);
    if (it == m_writes.end())
        return;
    const Completion<HidWriteResult> done = *it;
    m_writes.erase(it);
    done.complete(result);
}

void HidrawDevice::finishFeatureRead(quint64 job, const std::optional<QByteArray>& data) {
    const auto it = m_featureReads.find(job);
    if (it == m_featureReads.end())
        return;
    const Completion<std::optional<QByteArray>> done = *it;
    m_featureReads.erase(it);
    done.complete(data);
}

void HidrawDevice::detach() {
    m_detached = true;
    m_io.reset();
    setOpened(false);
    failPending();
}

void HidrawDevice::failPending() {
    const auto writes = std::exchange(m_writes, {});
    for (const Completion<HidWriteResult>& done : writes)
        done.complete(HidWriteResult{GoneError, m_clock.nowMs()});
    const auto reads = std::exchange(m_featureReads, {});
    for (const Completion<std::optional<QByteArray>>& done : reads)
        done.complete(std::nullopt);
}
