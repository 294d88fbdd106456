#pragma once

#include "session/rules/programchoices.h"
#include "ui/controls/stablelistmodel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The link dialog's lines, one program each: the name the link is stored by, how the desktop names the
// program and its icon (from its desktop entry; empty where it has none), which of its names the link
// matches (catalogue keys, empty while no window of it is open), whether it is ticked, and the other
// profile that holds it.
class ProgramChoiceListModel : public StableListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the link dialog's view model owns its lines")

public:
    struct Line {
        ProgramChoice choice;
        QString title;
        QString picture;

        bool operator==(const Line&) const = default;
    };

    enum Role { LinkRole = Qt::UserRole + 1, TitleRole, PictureRole, MatchedRole, TickedRole, HeldByRole };

    using StableListModel::StableListModel;

    const QList<Line>& lines() const { return m_lines; }
    void setLines(const QList<Line>& lines);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Line> m_lines;
};
