#pragma once

#include <QByteArray>
#include <QString>

// What an exchange gives back: the reply's data (empty when the device did not answer in time), or the
// error that made it fail.
struct HidReply {
    QByteArray data;
    QString error;
    bool failed() const { return !error.isEmpty(); }
};
