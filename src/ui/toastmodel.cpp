#include "ui/toastmodel.h"

#include <QQmlEngine>
#include <QTimer>

#include <algorithm>

namespace {

template <typename List> auto findToast(List& toasts, int id) {
    return std::find_if(toasts.begin(), toasts.end(), [id](const auto& t) { return t.id == id; });
}

} // namespace

ToastModel::ToastModel(std::chrono::milliseconds shortDuration, std::chrono::milliseconds longDuration,
                       QObject* parent)
    : QAbstractListModel(parent), m_shortDuration(shortDuration), m_longDuration(longDuration) {}

ToastModel* ToastModel::of(QQmlEngine* engine) {
    return engine ? engine->singletonInstance<ToastModel*>(qmlTypeId("Krv512qx", 1, 0, "Toasts")) : nullptr;
}

int ToastModel::show(const ToastDescription& description) {
    const int id = m_nextId++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    m_waiting.append({id, description, timer});
    if (description.delay.count() > 0) {
        connect(timer, &QTimer::timeout, this, [this, id] { appear(id); });
        timer->start(description.delay);
    } else {
        appear(id);
    }
    return id;
}

int ToastModel::show(const QVariantMap& description) {
    return show(ToastDescription::fromVariantMap(description));
}

void ToastModel::appear(int id) {
    const auto waiting = findToast(m_waiting, id);
    const Toast toast = *waiting;
    m_waiting.erase(waiting);
    toast.timer->disconnect(this);
    connect(toast.timer, &QTimer::timeout, this, [this, id] { close(id); });
    toast.timer->start(toast.description.duration == ToastDescription::Duration::Long ? m_longDuration
                                                                                      : m_shortDuration);
    beginInsertRows({}, count(), count());
    m_shown.append(toast);
    endInsertRows();
    emit countChanged();
}

void ToastModel::close(int id) {
    if (const auto waiting = findToast(m_waiting, id); waiting != m_waiting.end()) {
        waiting->timer->deleteLater();
        m_waiting.erase(waiting);
        return;
    }
    const auto shown = findToast(m_shown, id);
    if (shown == m_shown.end())
        return;
    const int row = int(shown - m_shown.begin());
    shown->timer->deleteLater();
    beginRemoveRows({}, row, row);
    m_shown.removeAt(row);
    endRemoveRows();
    emit countChanged();
}

int ToastModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant ToastModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Toast& toast = m_shown.at(index.row());
    const ToastDescription& d = toast.description;
    switch (role) {
    case IdRole:
        return toast.id;
    case TitleRole:
        return d.title;
    case DescriptionRole:
        return d.description;
    case StatusRole:
        return ToastDescription::statusName(d.status);
    case PlacementRole:
        return ToastDescription::placementName(d.placement);
    case ValuesRole:
        return d.values;
    case ClosableRole:
        return d.closable;
    case CheckMarkRole:
        return d.checkMark;
    case SchemeRole:
        return ToastDescription::schemeName(d.scheme);
    case TopOffsetRole:
        return std::max(0, d.topOffset);
    default:
        return {};
    }
}

QHash<int, QByteArray> ToastModel::roleNames() const {
    return {{IdRole, "toastId"},         {TitleRole, "title"},         {DescriptionRole, "description"},
            {StatusRole, "status"},      {PlacementRole, "placement"}, {ValuesRole, "values"},
            {ClosableRole, "closable"},  {CheckMarkRole, "checkMark"}, {SchemeRole, "scheme"},
            {TopOffsetRole, "topOffset"}};
}
