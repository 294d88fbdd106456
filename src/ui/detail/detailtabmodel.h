#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class DeviceSession;
class ToastModel;

// The detail screen's tabs in the order of the tab bar, each with the view model of its content, made on the
// screen's session. A new tab is one row of tabs() and the files of its own folder.
class DetailTabModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the detail screen's view model owns the tabs")

public:
    struct Tab {
        // Names the tab to DetailViewModel::selectTab; the views' object names end in it.
        QString key;
        QString labelKey;
        // Empty: drawn by the view (the performance tab's three slider bars).
        QString icon;
        // Its content: a QML file of the module, a TabPanel.
        QString view;
        // How its content enters (an Entrance's animeType); the key tab animates its own parts.
        QString entrance;
        std::function<QObject*(DeviceSession& session, ToastModel* toasts, QObject* parent)> makeViewModel;
    };

    enum Role { KeyRole = Qt::UserRole + 1, LabelKeyRole, IconRole, ViewRole, EntranceRole, ViewModelRole };

    static const QList<Tab>& tabs();
    static bool isTab(const QString& key);

    // toasts: where the tabs' toasts show (none without).
    DetailTabModel(DeviceSession& session, ToastModel* toasts, QObject* parent);

    // The tab whose view model is of this type, or null.
    template <typename ViewModel> ViewModel* viewModel() const {
        for (QObject* made : m_viewModels) {
            if (auto* found = qobject_cast<ViewModel*>(made))
                return found;
        }
        return nullptr;
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<QObject*> m_viewModels;
};
