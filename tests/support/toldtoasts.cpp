/*
 * Reads toasts out of the model and closes each one read, so that a later read sees only what is
 * left.
 */
#include "toldtoasts.h"

#include "ui/shell/toastmodel.h"

namespace {

Told take(ToastModel& toasts, int row) {
    const QModelIndex toast = toasts.index(row);
    const Told told{toast.data(ToastModel::TitleRole).toString(),
                    toast.data(ToastModel::DescriptionRole).toString()};
    toasts.close(toast.data(ToastModel::IdRole).toInt());
    return told;
}

} // namespace

std::optional<Told> takeNewest(ToastModel& toasts) {
    if (toasts.count() == 0)
        return std::nullopt;
    return take(toasts, toasts.count() - 1);
}

QList<Told> takeAll(ToastModel& toasts) {
    QList<Told> told;
    // Each take closes row 0, so the loop ends and the next oldest moves up.
    while (toasts.count() > 0)
        told << take(toasts, 0);
    return told;
}
