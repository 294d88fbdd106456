#pragma once

#include "hid/hidtypes.h"

#include <QCoro/QCoroFwd>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// One HID interface the platform offers. The object keeps its identity while the device stays connected
// (a replug is a new object), so the registry can attach its address to it. Input reports reach the one
// handler slot and then every subscriber of inputReport(), in arrival order, on the GUI thread.
class HidDevice : public QObject {
    Q_OBJECT

public:
    using InputHandler = std::function<void(const HidInputReport&)>;

    // The error of every write to a device that has left.
    static inline const QString GoneError = QStringLiteral("the device has gone");

    explicit HidDevice(HidDeviceInfo info, QObject* parent = nullptr);

    const HidDeviceInfo& info() const { return m_info; }
    int vendorId() const { return m_info.vendorId; }
    int productId() const { return m_info.productId; }
    QString productName() const { return m_info.productName; }
    bool isOpened() const { return m_opened; }

    // The registry's address for this object; empty until it is first listed.
    QString address() const { return m_address; }
    void setAddress(const QString& address) { m_address = address; }

    // What every program on the computer that opens this same interface knows it by, to coordinate
    // their changes to the device.
    virtual QString sharedIdentity() const = 0;

    // Completes with an empty text once open, or with the reason it could not be opened.
    virtual QCoro::Task<QString> open() = 0;
    // Sends one output report; data are the bytes after the report id. outputReport() tells of it first.
    QCoro::Task<HidWriteResult> sendReport(quint8 reportId, QByteArray data);
    virtual QCoro::Task<HidWriteResult> sendFeatureReport(quint8 reportId, QByteArray data) = 0;
    // The feature report's data, or nullopt when it could not be read.
    virtual QCoro::Task<std::optional<QByteArray>> receiveFeatureReport(quint8 reportId) = 0;

    // Every input report reaches the handler, before the subscribers of inputReport(), for as long as its
    // owner lives: each object that decodes the device's notifications (a window's, the tray's) gets them.
    void addInputReportHandler(const QObject* owner, InputHandler handler);

signals:
    void inputReport(const HidInputReport& report);
    // Every output report as it is handed to the device, for tracing what goes over the wire.
    void outputReport(quint8 reportId, const QByteArray& data);

protected:
    virtual QCoro::Task<HidWriteResult> writeReport(quint8 reportId, QByteArray data) = 0;
    void setOpened(bool opened) { m_opened = opened; }
    // Implementations call this on the GUI thread for every report, in arrival order.
    void deliverInputReport(const HidInputReport& report);

private:
    HidDeviceInfo m_info;
    bool m_opened = false;
    QString m_address;
    struct OwnedHandler {
        QPointer<const QObject> owner;
        InputHandler handler;
    };
    QList<OwnedHandler> m_handlers;
};
