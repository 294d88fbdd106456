/*
 * Takes each toast through two lists: show() puts it among the waiting, appear() moves it to the
 * shown ones and starts its closing time, close() takes it out of whichever list holds it. Only
 * the shown list makes up the model's rows, so waiting toasts cause no row signals. Timers carry
 * the toast's id rather than its row, as rows shift when an earlier toast closes.
 */
#include "ui/shell/toastmodel.h"

#include <QQmlEngine>

#include <algorithm>

namespace {

template <typename List> auto findToast(List& toasts, int id) {
    return std::find_if(toasts.begin(), toasts.end(), [id](const auto& t) { return t.id == id; });
}

} // namespace

ToastModel::ToastModel(std::chrono::milliseconds shortDuration, std::chrono::milliseconds longDuration,
                       Scheduler& scheduler, QObject* parent)
    : QAbstractListModel(parent), m_scheduler(scheduler), m_shortDuration(shortDuration),
      m_longDuration(longDuration) {}

ToastModel* ToastModel::of(QQmlEngine* engine) {
    return engine ? engine->singletonInstance<ToastModel*>(qmlTypeId("Krv512qx", 1, 0, "Toasts")) : nullptr;
}

int ToastModel::show(const ToastDescription& description) {
    const int id = m_nextId++;
    // Queued even without a delay, because appear() takes the toast from this list.
    m_waiting.append({id, description, {}});
    if (description.delay.count() > 0)
        m_waiting.last().due = m_scheduler.callAfter(description.delay, [this, id] { appear(id); });
    else
        appear(id);
    return id;
}

int ToastModel::show(const QVariantMap& description) {
    return show(ToastDescription::fromVariantMap(description));
}

// The id must still be among the waiting, as the entry found is used without a check.
void ToastModel::appear(int id) {
    const auto waiting = findToast(m_waiting, id);
    // Copied before the erase, which ends the life of the entry the iterator points to.
    Toast toast = *waiting;
    m_waiting.erase(waiting);
    toast.due = m_scheduler.callAfter(
        toast.description.duration == ToastDescription::Duration::Long ? m_longDuration : m_shortDuration,
        [this, id] { close(id); });
    // The new row's number is the count before the append: with two toasts shown it is row 2.
    beginInsertRows({}, count(), count());
    m_shown.append(toast);
    endInsertRows();
    emit countChanged();
}

void ToastModel::close(int id) {
    if (const auto waiting = findToast(m_waiting, id); waiting != m_waiting.end()) {
        m_waiting.erase(waiting);
        return;
    }
    const auto shown = findToast(m_shown, id);
    // An id already closed or never given out is ignored.
    if (shown == m_shown.end())
        return;
    const int row = int(shown - m_shown.begin());
    beginRemoveRows({}, row, row);
    m_shown.removeAt(row);
    endRemoveRows();
    emit countChanged();
}

int ToastModel::rowCount(const QModelIndex& parent) const {
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant ToastModel::data(const QModelIndex& index, int role) const {
    // Turns away indexes that are invalid, out of range or from another model, so at() below stays
    // within the list.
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
    // The names delegates use. The id goes by "toastId" because QML reserves the word id.
    return {{IdRole, "toastId"},         {TitleRole, "title"},         {DescriptionRole, "description"},
            {StatusRole, "status"},      {PlacementRole, "placement"}, {ValuesRole, "values"},
            {ClosableRole, "closable"},  {CheckMarkRole, "checkMark"}, {SchemeRole, "scheme"},
            {TopOffsetRole, "topOffset"}};
}
