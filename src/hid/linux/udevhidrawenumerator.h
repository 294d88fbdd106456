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

private:
    void receive();

    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    QSocketNotifier* m_notifier = nullptr;
};
