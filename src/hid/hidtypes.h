#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A top-level collection of a HID interface's report descriptor.
struct HidCollection {
    int usagePage = 0;
    int usage = 0;
    friend bool operator==(const HidCollection&, const HidCollection&) = default;
};

// What a grant request offers: interfaces with a collection of this usage page and usage.
using HidFilter = HidCollection;

// What the platform tells about one HID interface.
struct HidDeviceInfo {
    int vendorId = -1;  // -1 when the platform gives none
    int productId = -1; // -1 when the platform gives none
    QString productName;
    QString serialNumber;
    int interfaceNumber = -1;
    std::optional<QList<HidCollection>> collections; // nullopt when the platform gives no list
    QByteArray reportDescriptor;                     // the raw bytes; empty when the platform gives none
};

// One input report: its data without the report id, and the clock's millisecond when it was read.
struct HidInputReport {
    QByteArray data;
    qint64 stampMs = 0;
};

// How a write ended, and the clock's millisecond when it began.
struct HidWriteResult {
    QString error; // empty when the report went out
    qint64 startedMs = 0;
    bool ok() const { return error.isEmpty(); }
};
