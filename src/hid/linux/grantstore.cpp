#include "hid/linux/grantstore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString VendorKey = QStringLiteral("vendorId");
const QString ProductKey = QStringLiteral("productId");
const QString SerialKey = QStringLiteral("serialNumber");
const QString InterfaceKey = QStringLiteral("interface");

} // namespace

GrantStore::GrantStore(Persistence persistence) : m_persistence(std::move(persistence)) {}

GrantStore::Grant GrantStore::grantOf(const HidDeviceInfo& info) {
    return {info.vendorId, info.productId, info.serialNumber, info.interfaceNumber};
}

QList<GrantStore::Grant> GrantStore::load() const {
    QList<Grant> grants;
    // Text that is not a list of grants grants nothing: the user is asked again, nothing worse.
    const QJsonArray stored =
        QJsonDocument::fromJson((m_persistence.load ? m_persistence.load() : QString()).toUtf8()).array();
    for (const QJsonValue& value : stored) {
        const QJsonObject object = value.toObject();
        grants << Grant{object.value(VendorKey).toInt(-1), object.value(ProductKey).toInt(-1),
                        object.value(SerialKey).toString(), object.value(InterfaceKey).toInt(-1)};
    }
    return grants;
}

bool GrantStore::isGranted(const HidDeviceInfo& info) const {
    return load().contains(grantOf(info));
}

void GrantStore::grant(const HidDeviceInfo& info) {
    QList<Grant> grants = load();
    const Grant grant = grantOf(info);
    if (grants.contains(grant) || !m_persistence.save)
        return;
    grants << grant;
    QJsonArray stored;
    for (const Grant& g : grants)
        stored.append(QJsonObject{{VendorKey, g.vendorId},
                                  {ProductKey, g.productId},
                                  {SerialKey, g.serialNumber},
                                  {InterfaceKey, g.interfaceNumber}});
    m_persistence.save(QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact)));
}
