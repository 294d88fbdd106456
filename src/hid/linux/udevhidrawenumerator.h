#pragma once

#include "hid/linux/hidrawenumerator.h"

#include <memory>

struct udev;
struct udev_device;
struct udev_monitor;
class QSocketNotifier;

// The hidraw nodes of this machine through libudev. Hot-plug comes from udev's processed events, which
// arrive after udev has applied its rules, so a node announced here can be opened by its permissions.
class UdevHidrawEnumerator final : public HidrawEnumerator {
    Q_OBJECT

public:
    explicit UdevHidrawEnumerator(QObject* parent = nullptr);
    ~UdevHidrawEnumerator() override;

    QList<HidrawNode> enumerate() override;

    // The node's description from its udev device and the HID device above it; nullopt for a node that
    // tells too little to be used (no HID parent).
    static std::optional<HidrawNode> describe(udev_device* hidraw);

    // The name the device is known by everywhere (listings, the stores' keys, exported files): the product
    // string the device reports, which its USB device's "product" attribute holds. The kernel's HID_NAME
    // puts the maker's string before it, so it serves only where there is no USB product string.
    static QString productName(const QString& usbProduct, const QString& hidName);
    // The vendor and product id from HID_ID, "bus:vendor:product" in hexadecimal; left as they are when
    // the text is not of that form.
    static void readHidId(const QString& hidId, HidDeviceInfo& info);

private:
    void receive();

    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    QSocketNotifier* m_notifier = nullptr;
};
