#pragma once

#include <QAbstractListModel>

#include <functional>

// A list model whose rows keep their delegates while their number stays, so that a control being typed into
// or holding the keyboard focus is not rebuilt when only the rows' contents change.
class StableListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

protected:
    // Takes new contents: a reset when the number of rows changes, otherwise one change over every row, and
    // nothing when unchanged says so.
    void replaceRows(int oldCount, int newCount, bool unchanged, const std::function<void()>& take);
    // Takes new contents that keep the first `kept` rows and the last `keptAtEnd` rows of the old ones: the
    // rows between are changed in place when their number stays, otherwise removed or inserted, so that
    // appending to a long list does not rebuild the delegates of the rows already there.
    void replaceMiddle(int oldCount, int newCount, int kept, int keptAtEnd,
                       const std::function<void()>& take);
    // Every row's role has changed.
    void changeAllRows(const QList<int>& roles = {});
};
