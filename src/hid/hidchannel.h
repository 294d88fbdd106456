#pragma once

#include "hid/completion.h"
#include "hid/hiddevice.h"
#include "hid/hidreply.h"

#include <QCoro/QCoroFwd>
#include <QObject>
#include <QPointer>
#include <QString>

class HidRegistry;

// The handle on one opened interface, named by its registry address. It opens the device, writes
// output reports after the open has finished, and reads the address's replies through its reply buffer.
// Of what the reports say it knows only that a reply echoes its request's command in its first byte. A
// channel goes with its command line, and may go while one of its tasks waits (a queue moved on to a new
// channel, the device was removed): its tasks touch it only while it is still there.
class HidChannel : public QObject {
    Q_OBJECT

public:
    // Looks the address up in the registry and starts opening its device; without an entry the channel
    // has no device: its writes do nothing and its reads fail. Replies are awaited for the registry's bound.
    HidChannel(HidRegistry& registry, QString address, QObject* parent = nullptr);

    int interfaceNumber() const { return m_interface; }
    int vendorId() const { return m_vendorId; }
    int productId() const { return m_productId; }
    QString productName() const { return m_productName; }
    QString address() const { return m_address; }
    bool hasDevice() const { return m_hasDevice; }

    // Opens the device unless it is open already; a failed open is logged and kept for the writes. A device
    // the registry no longer holds is not opened: the writes find it gone.
    QCoro::Task<void> open();

    // Gives the device's input reports to the handler (a protocol's notification decoder) while its owner
    // lives.
    void addListeners(const QObject* owner, HidDevice::InputHandler handler);

    // Writes the frame as one output report: byte 0 is the report id, the rest its data. Waits for the
    // open first; fails with the open's error if it failed, or when the device has gone.
    QCoro::Task<HidWriteResult> hid_write(QByteArray frame);

    // The reply to a request of this command whose write began at sinceMs, or an empty array once the
    // bound has passed (at once when the device has gone).
    QCoro::Task<HidReply> readP(qint64 sinceMs, quint8 command);

    QCoro::Task<HidWriteResult> sendRawReport(quint8 reportId, QByteArray data);
    QCoro::Task<std::optional<QByteArray>> hid_send_feature_report(quint8 reportId, QByteArray frame);
    QCoro::Task<std::optional<QByteArray>> hid_get_feature_report(quint8 reportId, QByteArray frame);

private:
    // The device a request may use once the open has finished, or the reason there is none.
    struct Target {
        QPointer<HidDevice> device;
        QString error;
    };
    QCoro::Task<Target> openedDevice();

    HidRegistry& m_registry;
    int m_interface = -1;
    int m_vendorId = -1;
    int m_productId = -1;
    QString m_productName;
    QString m_address;
    bool m_hasDevice = false;
    QPointer<HidDevice> m_device;
    Completion<QString> m_opened;
};
