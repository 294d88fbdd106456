#include "ui/toastmodel.h"

#include <QTimer>

#include <algorithm>

ToastModel::ToastModel(std::chrono::milliseconds shortDuration, std::chrono::milliseconds longDuration,
                       QObject* parent)
    : QAbstractListModel(parent), m_shortDuration(shortDuration), m_longDuration(longDuration) {}

int ToastModel::show(const QString& title, const QString& description, const QString& status, bool lasting,
                     const QString& placement, const QVariantMap& values) {
    static const QStringList statuses{QStringLiteral("success"), QStringLiteral("error"),
                                      QStringLiteral("info")};
    Toast toast;
    toast.id = m_nextId++;
    toast.title = title;
    toast.description = description;
    toast.status = statuses.contains(status) ? status : QStringLiteral("info");
    toast.placement = placement == QLatin1String("bottomRight") ? placement : QStringLiteral("top");
    toast.values = values;
    toast.timer = new QTimer(this);
    toast.timer->setSingleShot(true);
    const int id = toast.id;
    connect(toast.timer, &QTimer::timeout, this, [this, id] { close(id); });
    toast.timer->start(lasting ? m_longDuration : m_shortDuration);

    beginInsertRows({}, count(), count());
    m_toasts.append(toast);
    endInsertRows();
    emit countChanged();
    return id;
}

void ToastModel::close(int id) {
    const auto found =
        std::find_if(m_toasts.begin(), m_toasts.end(), [id](const Toast& t) { return t.id == id; });
    if (found == m_toasts.end())
        return;
    const int row = int(found - m_toasts.begin());
    found->timer->deleteLater();
    beginRemoveRows({}, row, row);
    m_toasts.removeAt(row);
    endRemoveRows();
    emit countChanged();
}

int ToastModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant ToastModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Toast& toast = m_toasts.at(index.row());
    switch (role) {
    case IdRole:
        return toast.id;
    case TitleRole:
        return toast.title;
    case DescriptionRole:
        return toast.description;
    case StatusRole:
        return toast.status;
    case PlacementRole:
        return toast.placement;
    case ValuesRole:
        return toast.values;
    default:
        return {};
    }
}

QHash<int, QByteArray> ToastModel::roleNames() const {
    return {{IdRole, "toastId"},    {TitleRole, "title"},         {DescriptionRole, "description"},
            {StatusRole, "status"}, {PlacementRole, "placement"}, {ValuesRole, "values"}};
}
