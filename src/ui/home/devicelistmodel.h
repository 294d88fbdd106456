#pragma once

#include "hid/hiddeviceentry.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The cards of the home screen: the listed mouse interfaces in the order the registry returned them.
class DeviceListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the home screen's view model owns the list")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ProductNameRole = Qt::UserRole + 1,
        AddressRole,
        // The product name, or the fixed "未知设备" for a device without one.
        LabelRole,
        // What identifies the card: the address, or the position when there is none.
        KeyRole,
    };

    static inline const QString UnknownDevice = QStringLiteral("未知设备");

    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(m_devices.size()); }
    const QList<HidDeviceEntry>& devices() const { return m_devices; }
    void setDevices(const QList<HidDeviceEntry>& devices);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<HidDeviceEntry> m_devices;
};
