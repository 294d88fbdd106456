/*
 * Chooses the narrowest model signal for a change of contents and runs the caller's take() at the
 * point where Qt expects the data to change: between begin and end calls, or before dataChanged.
 */
#include "ui/controls/stablelistmodel.h"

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

void StableListModel::replaceMiddle(int oldCount, int newCount, int kept, int keptAtEnd,
                                    const std::function<void()>& take) {
    // kept + keptAtEnd must not exceed either count. Going from 10 rows to 12 with kept 10 and
    // keptAtEnd 0 gives middles of 0 and 2, so rows 10 to 11 are inserted.
    const int oldMiddle = oldCount - kept - keptAtEnd;
    const int newMiddle = newCount - kept - keptAtEnd;
    if (oldMiddle == newMiddle) {
        take();
        // An empty middle has no last row to name.
        if (newMiddle > 0)
            emit dataChanged(index(kept), index(kept + newMiddle - 1));
        return;
    }
    if (newMiddle == 0) {
        beginRemoveRows({}, kept, kept + oldMiddle - 1);
        take();
        endRemoveRows();
    } else if (oldMiddle == 0) {
        beginInsertRows({}, kept, kept + newMiddle - 1);
        take();
        endInsertRows();
    } else {
        // Some rows give way to a different number of others: rare enough (a list replaced as a whole) to
        // rebuild.
        beginResetModel();
        take();
        endResetModel();
    }
}

void StableListModel::changeAllRows(const QList<int>& roles) {
    const int count = rowCount();
    if (count > 0)
        emit dataChanged(index(0), index(count - 1), roles);
}
