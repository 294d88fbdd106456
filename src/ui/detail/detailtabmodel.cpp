/*
 * Lists the detail screen's tabs as a fixed four-row model. One static table gives each tab's
 * texts, its view and the function that makes its view model. The constructor runs that function
 * for every row and stores the results in the same order, and data joins table and view models by
 * row number.
 */
#include "ui/detail/detailtabmodel.h"

#include "ui/detail/dpi/dpitabviewmodel.h"
#include "ui/detail/keys/keymapviewmodel.h"
#include "ui/detail/others/otherstabviewmodel.h"
#include "ui/detail/performance/performancetabviewmodel.h"

#include <algorithm>

namespace {

// A tab whose view model is made from the session and the toasts alone.
template <typename ViewModel> QObject* make(DeviceSession& session, ToastModel* toasts, QObject* parent) {
    // Gives the constructor call a plain function form, so it can stand in the table beside the
    // lambdas.
    return new ViewModel(session, toasts, parent);
}

} // namespace

const QList<DetailTabModel::Tab>& DetailTabModel::tabs() {
    // Built on the first call and then shared by every model; the order here is the row order of
    // the model and of m_viewModels.
    static const QList<Tab> table{
        {QStringLiteral("mousekey"), QStringLiteral("keySetting"), QStringLiteral("qrc:/svgs/tab_mouse.svg"),
         QStringLiteral("ButtonMapPanel.qml"), QStringLiteral("none"), make<KeyMapViewModel>},
        {QStringLiteral("mousedpi"), QStringLiteral("dpiSetting"), QStringLiteral("qrc:/svgs/tab_dpi.svg"),
         QStringLiteral("DpiTab.qml"), QStringLiteral("content"),
         [](DeviceSession& session, ToastModel* toasts, QObject* parent) -> QObject* {
             // The explicit QObject* return type gives the lambda make's signature; make itself
             // does not fit, as this call passes two more arguments before the parent.
             return new DpiTabViewModel(session, toasts, {}, {}, parent);
         }},
        {QStringLiteral("mouseconfig"), QStringLiteral("performanceSetting"), QString(),
         QStringLiteral("PerformanceTab.qml"), QStringLiteral("content"),
         [](DeviceSession& session, ToastModel* toasts, QObject* parent) -> QObject* {
             return new PerformanceTabViewModel(session, toasts, {}, parent);
         }},
        {QStringLiteral("mousesetting"), QStringLiteral("otherSetting"),
         QStringLiteral("qrc:/svgs/tab_config.svg"), QStringLiteral("OthersTab.qml"),
         QStringLiteral("content"), make<OthersTabViewModel>},
    };
    return table;
}

bool DetailTabModel::isTab(const QString& key) {
    return std::any_of(tabs().begin(), tabs().end(), [&key](const Tab& tab) { return tab.key == key; });
}

DetailTabModel::DetailTabModel(DeviceSession& session, ToastModel* toasts, QObject* parent)
    : QAbstractListModel(parent) {
    // All view models are made up front with the model as parent; skipping a tab would shift the
    // later ones onto the wrong rows.
    for (const Tab& tab : tabs())
        m_viewModels.append(tab.makeViewModel(session, toasts, this));
}

int DetailTabModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(tabs().size());
}

QVariant DetailTabModel::data(const QModelIndex& index, int role) const {
    // Refuses invalid or out-of-range indexes before the at() calls, which need a row that exists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Tab& tab = tabs().at(index.row());
    switch (role) {
    case KeyRole:
        return tab.key;
    case LabelKeyRole:
        return tab.labelKey;
    case IconRole:
        return tab.icon;
    case ViewRole:
        return tab.view;
    case EntranceRole:
        return tab.entrance;
    case ViewModelRole:
        return QVariant::fromValue(m_viewModels.at(index.row()));
    default:
        return {};
    }
}

QHash<int, QByteArray> DetailTabModel::roleNames() const {
    return {{KeyRole, "key"},   {LabelKeyRole, "labelKey"}, {IconRole, "icon"},
            {ViewRole, "view"}, {EntranceRole, "entrance"}, {ViewModelRole, "viewModel"}};
}
