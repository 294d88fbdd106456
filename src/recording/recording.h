#pragma once

#include "hid/hidtypes.h"
#include "recording/reportline.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A session with one mouse as a recording holds it: what the program knew of the interface, then every
// report each way with the milliseconds since the recording began. The serial number and the node's path
// are never part of it.
struct Recording {
    static constexpr int FormatVersion = 1;

    struct Facts {
        QString program; // the version of the program that recorded it
        QString productName;
        int vendorId = -1;
        int productId = -1;
        int interfaceNumber = -1;
        QList<HidCollection> collections;
        QByteArray reportDescriptor; // empty where the platform gave none
        bool keystrokesKept = false; // false: the macro memory's contents were zeroed (KeystrokeRedaction)
        friend bool operator==(const Facts&, const Facts&) = default;
    };

    struct Report {
        qint64 offsetMs = 0;
        ReportLine::Parsed report;
        int line = 0; // where the reader found it; 0 for one not read from a file
        friend bool operator==(const Report& a, const Report& b) {
            return a.offsetMs == b.offsetMs && a.report == b.report;
        }
    };

    Facts facts;
    QList<Report> reports;
    friend bool operator==(const Recording&, const Recording&) = default;
};
