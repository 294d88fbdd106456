#include "protocol/deviceinfo.h"

#include <array>

namespace {

constexpr int VersionDigitsAt = 22;
constexpr int VersionDigits = 3;

constexpr int OtherMakerVendorId = 0x3837;
constexpr int CableVendorId = 0xA8A4;

struct ConnectRule {
    QLatin1StringView nameContains;
    int cableProductId;
};

// "Z4s Pro" comes before "Z4s", which it contains.
constexpr std::array<ConnectRule, 3> ConnectRules{{
    {QLatin1StringView("P20 W2"), 16780},
    {QLatin1StringView("Z4s Pro"), 16403},
    {QLatin1StringView("Z4s"), 16402},
}};

} // namespace

QString DeviceInfo::versionFromReply(const QByteArray& reply) {
    QString version;
    for (int i = 0; i < VersionDigits; ++i) {
        const int at = VersionDigitsAt + i;
        const char byte = at < reply.size() ? reply.at(at) : '0';
        if (i > 0)
            version.append(QLatin1Char('.'));
        version.append(QLatin1Char(byte >= '0' && byte <= '9' ? byte : '0'));
    }
    return version;
}

ConnectionKind DeviceInfo::connectionKind(const QString& productName, int vendorId, int productId) {
    for (const ConnectRule& rule : ConnectRules) {
        if (productName.contains(rule.nameContains)) {
            const bool cable = vendorId == OtherMakerVendorId && productId == rule.cableProductId;
            return cable ? ConnectionKind::Cable : ConnectionKind::Receiver;
        }
    }
    return vendorId == CableVendorId ? ConnectionKind::Cable : ConnectionKind::Receiver;
}
