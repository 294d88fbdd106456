#pragma once

#include "hid/completion.h"
#include "hid/hiddevice.h"
#include "hid/linux/hidrawnode.h"
#include "hid/linux/reportdescriptor.h"
#include "hid/monotonicclock.h"

#include <QHash>

#include <functional>
#include <memory>

class HidrawIo;

// One hidraw node as a HID device. Its I/O thread runs while it is open; the report id is stripped from
// every delivered report, and input reports of the collections the operating system keeps for itself
// (pointers, mice, keyboards, keypads, system controls) are never delivered, as a browser's HID access
// does; output and feature reports go to every collection.
class HidrawDevice final : public HidDevice {
    Q_OBJECT

public:
    // Opens a node and returns its file descriptor, or -1 with errno set; tests open a socket instead.
    using NodeOpener = std::function<int(const QString& devnode)>;

    static inline const QString NotOpen = QStringLiteral("the device is not open");

    HidrawDevice(HidrawNode node, NodeOpener openNode, const MonotonicClock& clock,
                 QObject* parent = nullptr);
    ~HidrawDevice() override;

    QString syspath() const { return m_node.syspath; }
    QString devnode() const { return m_node.devnode; }
    QString sharedIdentity() const override { return m_node.syspath; }

    QCoro::Task<QString> open() override;
    QCoro::Task<HidWriteResult> sendFeatureReport(quint8 reportId, QByteArray data) override;
    QCoro::Task<std::optional<QByteArray>> receiveFeatureReport(quint8 reportId) override;

    // The node is gone: pending and later requests fail, the I/O thread ends.
    void detach();

signals:
    // The node failed while open, before (or instead of) the system's removal notice.
    void vanished();

protected:
    QCoro::Task<HidWriteResult> writeReport(quint8 reportId, QByteArray data) override;

private:
    // With the descriptor's bytes, and the collections it declares.
    static HidDeviceInfo infoWithCollections(HidDeviceInfo info, const QByteArray& descriptorBytes);

    // Queues an output (or feature) report, report id first, on the I/O thread.
    QCoro::Task<HidWriteResult> submit(bool feature, QByteArray bytes);
    void receive(const QByteArray& raw, qint64 stampMs);
    void finishWrite(quint64 job, const HidWriteResult& result);
    void finishFeatureRead(quint64 job, const std::optional<QByteArray>& data);
    void failPending();
    QByteArray withReportId(quint8 reportId, const QByteArray& data) const;

    HidrawNode m_node;
    ReportDescriptor m_descriptor;
    NodeOpener m_openNode;
    const MonotonicClock& m_clock;
    std::unique_ptr<HidrawIo> m_io;
    bool m_detached = false;
    QHash<quint64, Completion<HidWriteResult>> m_writes;
    QHash<quint64, Completion<std::optional<QByteArray>>> m_featureReads;
};
