#include "hid/linux/udevhidrawenumerator.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <libudev.h>

Q_DECLARE_LOGGING_CATEGORY(lcHid)

namespace {

QString text(const char* value) {
    return value ? QString::fromUtf8(value) : QString();
}

// Empty when the HID device does not sit on USB (Bluetooth, I2C) or its USB device has no product string.
QString usbProduct(udev_device* hid) {
    udev_device* usbDevice = udev_device_get_parent_with_subsystem_devtype(hid, "usb", "usb_device");
    return usbDevice ? text(udev_device_get_sysattr_value(usbDevice, "product")) : QString();
}

int interfaceNumber(udev_device* hid) {
    udev_device* usbInterface = udev_device_get_parent_with_subsystem_devtype(hid, "usb", "usb_interface");
    if (!usbInterface)
        return -1;
    bool ok = false;
    const int number = text(udev_device_get_sysattr_value(usbInterface, "bInterfaceNumber")).toInt(&ok, 16);
    return ok ? number : -1;
}

} // namespace

UdevHidrawEnumerator::UdevHidrawEnumerator(QObject* parent) : HidrawEnumerator(parent), m_udev(udev_new()) {
    if (!m_udev) {
        qCWarning(lcHid) << "udev is not available: no HID devices can be listed";
        return;
    }
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(m_monitor) < 0) {
        qCWarning(lcHid) << "udev events are not available: plugging will not be noticed";
        return;
    }
    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UdevHidrawEnumerator::receive);
}

UdevHidrawEnumerator::~UdevHidrawEnumerator() {
    delete m_notifier;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

std::optional<HidrawNode> UdevHidrawEnumerator::describe(udev_device* hidraw) {
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(hidraw, "hid", nullptr);
    const char* devnode = udev_device_get_devnode(hidraw);
    if (!hid || !devnode)
        return std::nullopt;
    HidrawNode node;
    node.syspath = text(udev_device_get_syspath(hidraw));
    node.devnode = text(devnode);
    readHidId(text(udev_device_get_property_value(hid, "HID_ID")), node.info);
    node.info.productName =
        productName(usbProduct(hid), text(udev_device_get_property_value(hid, "HID_NAME")));
    node.info.serialNumber = text(udev_device_get_property_value(hid, "HID_UNIQ"));
    node.info.interfaceNumber = interfaceNumber(hid);
    QFile descriptor(text(udev_device_get_syspath(hid)) + QStringLiteral("/report_descriptor"));
    if (descriptor.open(QIODevice::ReadOnly))
        node.reportDescriptor = descriptor.readAll();
    return node;
}

QString UdevHidrawEnumerator::productName(const QString& usbProduct, const QString& hidName) {
    return usbProduct.isEmpty() ? hidName : usbProduct;
}

void UdevHidrawEnumerator::readHidId(const QString& hidId, HidDeviceInfo& info) {
    const QStringList parts = hidId.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return;
    bool vendorOk = false;
    bool productOk = false;
    const int vendor = parts.at(1).toInt(&vendorOk, 16);
    const int product = parts.at(2).toInt(&productOk, 16);
    info.vendorId = vendorOk ? (vendor & 0xFFFF) : -1;
    info.productId = productOk ? (product & 0xFFFF) : -1;
}

QList<HidrawNode> UdevHidrawEnumerator::enumerate() {
    QList<HidrawNode> nodes;
    if (!m_udev)
        return nodes;
    udev_enumerate* enumeration = udev_enumerate_new(m_udev);
    udev_enumerate_add_match_subsystem(enumeration, "hidraw");
    udev_enumerate_scan_devices(enumeration);
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration)) {
        udev_device* device = udev_device_new_from_syspath(m_udev, udev_list_entry_get_name(entry));
        if (!device)
            continue;
        if (std::optional<HidrawNode> node = describe(device))
            nodes << *node;
        udev_device_unref(device);
    }
    udev_enumerate_unref(enumeration);
    return nodes;
}

void UdevHidrawEnumerator::receive() {
    udev_device* device = udev_monitor_receive_device(m_monitor);
    if (!device)
        return;
    const QString action = text(udev_device_get_action(device));
    if (action == QLatin1String("add")) {
        if (std::optional<HidrawNode> node = describe(device))
            emit nodeAdded(*node);
    } else if (action == QLatin1String("remove")) {
        emit nodeRemoved(text(udev_device_get_syspath(device)));
    }
    udev_device_unref(device);
}
