/*
 * Replaces rows with the least disturbance to views: a reset if their number changes, dataChanged
 * if only contents do, and not even take() if nothing did.
 */
#include "ui/stablelistmodel.h"

void StableListModel::replaceRows(int oldCount, int newCount, bool unchanged,
                                  const std::function<void()>& take) {
    if (oldCount != newCount) {
        beginResetModel();
        take();
        endResetModel();
        return;
    }
    if (unchanged)
        return;
    take();
    changeAllRows();
}

void StableListModel::changeAllRows(const QList<int>& roles) {
    const int count = rowCount();
    if (count > 0)
        emit dataChanged(index(0), index(count - 1), roles);
}
