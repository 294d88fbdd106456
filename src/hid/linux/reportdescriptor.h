#pragma once

#include "hid/hidtypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What a HID report descriptor tells about its interface. The bytes come from the device, so parse() checks
// them all and answers a malformed descriptor with an error instead of a partial picture.
struct ReportDescriptor {
    // A top-level collection with the report ids its main items use, each listed once in order of first use.
    // In an unnumbered descriptor every report has id 0.
    struct Collection {
        HidCollection usage;
        QList<int> inputReportIds;
        QList<int> outputReportIds;
        QList<int> featureReportIds;
        friend bool operator==(const Collection&, const Collection&) = default;
    };

    QList<Collection> collections;
    bool numbered = false; // any Report ID item: every report then starts with its id
    QString error;         // empty when the descriptor is well formed; collections are then empty

    static ReportDescriptor parse(const QByteArray& bytes);

    bool ok() const { return error.isEmpty(); }
    QList<HidCollection> hidCollections() const;

    // The first top-level collection that declares this input report; nullopt for an id no collection uses
    // (in an unnumbered descriptor, any id but 0).
    std::optional<HidCollection> collectionOfInputReport(int reportId) const;

    // Whether an input report of this id reaches the program: a collection declares it and no protected
    // collection does (even if a malformed descriptor declares it for another collection too).
    bool deliversInputReport(int reportId) const;

    // The collections the operating system keeps for itself.
    static bool isProtected(const HidCollection& collection);
};
