#include "sim/simulatedhiddevice.h"

#include "hid/hiddevicetype.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

constexpr HidCollection MouseCollection{HidUsagePage::GenericDesktop, HidUsage::Mouse};
constexpr HidCollection CommandCollection{0xFF01, 0x10};
constexpr int CommandInterfaceNumber = 1;

// Runs on the next pass of the event loop whatever becomes of the device, so that nobody waiting on a
// completion is left waiting for ever.
template <typename T> void completeLater(Completion<T> completion, T value) {
    QTimer::singleShot(0, [completion, value] { completion.complete(value); });
}

} // namespace

SimulatedHidDevice::SimulatedHidDevice(VirtualMouse mouse, const MonotonicClock& clock, QObject* parent)
    : HidDevice(infoOf(mouse), parent), m_mouse(std::move(mouse)), m_clock(clock) {}

SimulatedHidDevice::SimulatedHidDevice(VirtualMouse mouse, HidDeviceInfo info, const MonotonicClock& clock,
                                       QObject* parent)
    : HidDevice(std::move(info), parent), m_mouse(std::move(mouse)), m_clock(clock) {}

QString SimulatedHidDevice::sharedIdentity() const {
    return QStringLiteral("simulated:%1:%2")
        .arg(QCoreApplication::applicationPid())
        .arg(quintptr(this), 0, 16);
}

SimulatedHidDevice::~SimulatedHidDevice() {
    failPendingWrites();
}

HidDeviceInfo SimulatedHidDevice::infoOf(const VirtualMouse& mouse) {
    HidDeviceInfo info;
    info.vendorId = mouse.vendorId();
    info.productId = mouse.productId();
    info.productName = mouse.productName();
    info.serialNumber =
        QStringLiteral("KRV%1-0001").arg(mouse.productId(), 4, 16, QLatin1Char('0')).toUpper();
    info.interfaceNumber = CommandInterfaceNumber;
    info.collections = QList<HidCollection>{MouseCollection, CommandCollection};
    return info;
}

QCoro::Task<QString> SimulatedHidDevice::open() {
    const Completion<QString> opened;
    const QString error = m_detached ? GoneError : m_openError;
    QTimer::singleShot(0, [device = QPointer<SimulatedHidDevice>(this), opened, error] {
        if (device)
            device->finishOpen(opened, error);
        else
            opened.complete(GoneError);
    });
    co_return co_await opened;
}

void SimulatedHidDevice::finishOpen(const Completion<QString>& opened, const QString& error) {
    const QString outcome = m_detached ? GoneError : error;
    if (outcome.isEmpty())
        setOpened(true);
    opened.complete(outcome);
}

QCoro::Task<HidWriteResult> SimulatedHidDevice::writeReport(quint8 reportId, QByteArray data) {
    const Completion<HidWriteResult> done;
    const quint64 write = beginWrite(done);
    const QString error = refusal();
    if (error.isEmpty())
        passToMouse(write, reportId, data);
    else
        completeWriteLater(write, error);
    co_return co_await done;
}

QCoro::Task<HidWriteResult> SimulatedHidDevice::sendFeatureReport(quint8 reportId, QByteArray data) {
    const Completion<HidWriteResult> done;
    const quint64 write = beginWrite(done);
    const QString error = refusal();
    if (error.isEmpty())
        m_featureReports.insert(reportId, data);
    completeWriteLater(write, error);
    co_return co_await done;
}

QCoro::Task<std::optional<QByteArray>> SimulatedHidDevice::receiveFeatureReport(quint8 reportId) {
    const Completion<std::optional<QByteArray>> received;
    std::optional<QByteArray> report;
    if (refusal().isEmpty() && m_featureReports.contains(reportId))
        report = m_featureReports.value(reportId);
    completeLater(received, report);
    co_return co_await received;
}

QList<QByteArray> SimulatedHidDevice::answer(quint8 reportId, const QByteArray& data) {
    return m_mouse.handleOutputReport(reportId, data);
}

QString SimulatedHidDevice::refusal() const {
    if (m_detached)
        return GoneError;
    if (!isOpened())
        return NotOpen;
    return m_writeError;
}

quint64 SimulatedHidDevice::beginWrite(const Completion<HidWriteResult>& done) {
    const quint64 write = m_nextWrite++;
    m_pendingWrites.push_back(PendingWrite{write, done, m_clock.nowMs()});
    return write;
}

void SimulatedHidDevice::completeWriteLater(quint64 write, QString error) {
    QTimer::singleShot(0, this, [this, write, error] { completeWrite(write, error); });
}

void SimulatedHidDevice::completeWrite(quint64 write, const QString& error) {
    const auto found = std::find_if(m_pendingWrites.begin(), m_pendingWrites.end(),
                                    [write](const PendingWrite& pending) { return pending.write == write; });
    if (found == m_pendingWrites.end())
        return;
    const PendingWrite pending = *found;
    m_pendingWrites.erase(found);
    pending.done.complete(HidWriteResult{error, pending.startedMs});
}

void SimulatedHidDevice::failPendingWrites() {
    for (const PendingWrite& pending : std::exchange(m_pendingWrites, {}))
        completeLater(pending.done, HidWriteResult{GoneError, pending.startedMs});
}

void SimulatedHidDevice::passToMouse(quint64 write, quint8 reportId, const QByteArray& data) {
    if (m_silent) {
        completeWriteLater(write, {});
        return;
    }
    QList<QByteArray> reports = answer(reportId, data);
    if (!data.isEmpty() && m_unanswered.contains(quint8(data.at(0))))
        reports.clear();
    if (m_holdingReplies) {
        m_heldReplies.insert(m_heldReplies.end(), reports.begin(), reports.end());
        reports.clear();
    }
    if (!m_foreignReport.isEmpty())
        reports.prepend(m_foreignReport);
    if (m_replyBeforeCompletion && !m_holdingReplies) {
        deliverLater(reports, m_latency, write);
        return;
    }
    completeWriteLater(write, {});
    if (!reports.isEmpty())
        deliverLater(reports, m_latency);
}

void SimulatedHidDevice::deliverLater(QList<QByteArray> reports, std::chrono::milliseconds delay,
                                      quint64 writeAfter) {
    const auto arrive = [this, reports, writeAfter] {
        deliver(reports);
        if (writeAfter != 0)
            completeWrite(writeAfter, {});
    };
    if (delay.count() == 0) {
        QTimer::singleShot(0, this, arrive);
        return;
    }
    if (!m_latencyLine)
        m_latencyLine = std::make_unique<LatencyLine>(this);
    m_latencyLine->schedule(delay, arrive);
}

void SimulatedHidDevice::deliver(const QList<QByteArray>& reports) {
    for (const QByteArray& data : reports)
        deliver(HidInputReport{data, m_clock.nowMs()});
}

void SimulatedHidDevice::deliver(const HidInputReport& report) {
    // A subscriber may unplug the device while an earlier report of the same batch is delivered.
    if (m_detached || !isOpened())
        return;
    deliverInputReport(report);
}

void SimulatedHidDevice::setSilent(bool silent) {
    m_silent = silent;
}

void SimulatedHidDevice::setUnanswered(quint8 command, bool unanswered) {
    if (unanswered)
        m_unanswered.insert(command);
    else
        m_unanswered.remove(command);
}

void SimulatedHidDevice::setLatency(std::chrono::milliseconds latency) {
    m_latency = latency;
}

void SimulatedHidDevice::setForeignReport(QByteArray report) {
    m_foreignReport = std::move(report);
}

void SimulatedHidDevice::setReplyBeforeWriteCompletion(bool early) {
    m_replyBeforeCompletion = early;
}

void SimulatedHidDevice::setHoldingReplies(bool holding) {
    m_holdingReplies = holding;
}

bool SimulatedHidDevice::releaseHeldReply(qint64 stampMs) {
    if (m_heldReplies.empty())
        return false;
    const QByteArray data = m_heldReplies.front();
    m_heldReplies.pop_front();
    QTimer::singleShot(0, this, [this, data, stampMs] { deliver(HidInputReport{data, stampMs}); });
    return true;
}

void SimulatedHidDevice::setWriteError(QString error) {
    m_writeError = std::move(error);
}

void SimulatedHidDevice::setOpenError(QString error) {
    m_openError = std::move(error);
}

void SimulatedHidDevice::pressDpiButton() {
    injectReport(m_mouse.pressDpiButton());
}

void SimulatedHidDevice::reportBattery(quint8 level, bool charging) {
    m_mouse.setBattery(level, charging);
    injectReport(m_mouse.batteryNotification());
}

void SimulatedHidDevice::reportLinkStatus(quint8 status) {
    injectReport(VirtualMouse::linkStatusNotification(status));
}

void SimulatedHidDevice::reportMatch() {
    injectReport(VirtualMouse::matchNotification());
}

void SimulatedHidDevice::injectReport(QByteArray data) {
    deliverLater({std::move(data)}, std::chrono::milliseconds(0));
}

void SimulatedHidDevice::detach() {
    m_detached = true;
    m_heldReplies.clear();
    failPendingWrites();
}
