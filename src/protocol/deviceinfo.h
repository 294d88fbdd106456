#pragma once

#include "protocol/commandframe.h"
#include "protocol/connectionkind.h"

#include <QByteArray>
#include <QString>

// The small queries about the connected mouse: firmware version, and whether it is on its cable or
// behind the 2.4 GHz receiver.
class DeviceInfo {
public:
    static CommandFrame versionRequest() { return CommandFrame::version(); }
    // "a.b.c" from three digit characters of the reply; a byte that is not a digit, or missing from a
    // short or empty reply, reads as "0". The reply's command byte is not examined.
    static QString versionFromReply(const QByteArray& reply);

    // Decided by the first rule whose name the product name contains; decides from the vendor id alone
    // for the KRV512QX and its receiver.
    static ConnectionKind connectionKind(const QString& productName, int vendorId, int productId);
};
