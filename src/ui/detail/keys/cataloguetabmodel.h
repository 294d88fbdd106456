#pragma once

#include "keys/cataloguegroup.h"
#include "keys/functioncatalogue.h"
#include "keys/translate.h"
#include "session/rules/buttonassignment.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One catalogue tab of the key settings panel: a row per group heading followed, while the group is open, by
// a row per entry. Headings show the translated group name; entries show their name as the tab names them
// (System and Instruction translated, Keyboard as it stands) and, on the Instruction tab, the translated
// description. The tab remembers its chosen entry, which is drawn apart until another is chosen.
class CatalogueTabModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the key settings panel owns its tabs")

public:
    enum Role {
        HeadingRole = Qt::UserRole + 1,
        NameRole,
        DescriptionRole,
        OpenRole,
        ChosenRole,
        // The JSON text a dragged entry carries; empty on headings.
        PayloadRole
    };

    CatalogueTabModel(FunctionCatalogue::Section section, QList<CatalogueGroup> groups,
                      QObject* parent = nullptr);

    // Names follow the translation; the rows stay.
    void setTranslate(Translate translate);

    // A heading opens or closes its group; other rows are left alone.
    Q_INVOKABLE void toggle(int row);
    // What choosing the entry on this row gives a button; nothing for a heading or a row not shown.
    std::optional<ButtonAssignment> assignmentAt(int row) const;
    // The entry on this row becomes the tab's chosen one.
    void choose(int row);
    // As the panel first shows it: every group open, nothing chosen.
    void restart();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    // A shown row: a group's heading (entry -1) or one of its entries.
    struct Row {
        int group;
        int entry;

        friend bool operator==(const Row&, const Row&) = default;
    };

    QList<Row> shownRows() const;
    const CatalogueEntry* entryAt(int row) const;
    QString shownName(const CatalogueEntry& entry) const;

    FunctionCatalogue::Section m_section;
    QList<CatalogueGroup> m_groups;
    QList<bool> m_open;
    QList<Row> m_rows;
    std::optional<Row> m_chosen;
    Translate m_translate;
};
