#pragma once

#include <QString>

// A stored profile or macro named for as long as it exists, wherever other programs move it in its list.
// The name is the one the record had when it was named: it finds the record again after a program that
// keeps no identities rewrote the list and dropped them.
struct RecordRef {
    QString id;
    QString name;

    bool isNull() const { return id.isEmpty(); }

    friend bool operator==(const RecordRef&, const RecordRef&) = default;
};
