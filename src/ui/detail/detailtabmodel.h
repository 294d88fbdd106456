#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The detail screen's four tabs in the order of the tab bar: key, label text key and icon. The
// performance tab's icon has no picture; the view draws its three slider bars.
class DetailTabModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the detail screen's view model owns the tabs")

public:
    struct Tab {
        QString key;
        QString labelKey;
        QString icon; // empty: drawn by the view
    };

    enum Role { KeyRole = Qt::UserRole + 1, LabelKeyRole, IconRole };

    static const QList<Tab>& tabs();
    static bool isTab(const QString& key);

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
