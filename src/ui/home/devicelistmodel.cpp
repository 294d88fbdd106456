#include "ui/home/devicelistmodel.h"

void DeviceListModel::setDevices(const QList<HidDeviceEntry>& devices) {
    const int before = count();
    beginResetModel();
    m_devices = devices;
    endResetModel();
    if (count() != before)
        emit countChanged();
}

int DeviceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant DeviceListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HidDeviceEntry& device = m_devices.at(index.row());
    switch (role) {
    case ProductNameRole:
        return device.productName;
    case AddressRole:
        return device.address;
    case LabelRole:
        return device.productName.isEmpty() ? UnknownDevice : device.productName;
    case KeyRole:
        return device.address.isEmpty() ? QString::number(index.row()) : device.address;
    default:
        return {};
    }
}

QHash<int, QByteArray> DeviceListModel::roleNames() const {
    return {
        {ProductNameRole, "productName"}, {AddressRole, "address"}, {LabelRole, "label"}, {KeyRole, "key"}};
}
