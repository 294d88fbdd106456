#include "ui/detail/keys/cataloguetabmodel.h"

CatalogueTabModel::CatalogueTabModel(FunctionCatalogue::Section section, QList<CatalogueGroup> groups,
                                     QObject* parent)
    : QAbstractListModel(parent), m_section(section), m_groups(std::move(groups)),
      m_open(m_groups.size(), true), m_translate([](const QString& key) { return key; }) {
    m_rows = shownRows();
}

void CatalogueTabModel::setTranslate(Translate translate) {
    m_translate = std::move(translate);
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {NameRole, DescriptionRole, PayloadRole});
}

QList<CatalogueTabModel::Row> CatalogueTabModel::shownRows() const {
    QList<Row> rows;
    for (int group = 0; group < m_groups.size(); ++group) {
        rows.append({group, -1});
        if (!m_open.at(group))
            continue;
        for (int entry = 0; entry < m_groups.at(group).entries.size(); ++entry)
            rows.append({group, entry});
    }
    return rows;
}

void CatalogueTabModel::toggle(int row) {
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).entry >= 0)
        return;
    const int group = m_rows.at(row).group;
    const int entries = int(m_groups.at(group).entries.size());
    if (entries > 0) {
        if (m_open.at(group))
            beginRemoveRows({}, row + 1, row + entries);
        else
            beginInsertRows({}, row + 1, row + entries);
    }
    m_open[group] = !m_open.at(group);
    m_rows = shownRows();
    if (entries > 0) {
        if (m_open.at(group))
            endInsertRows();
        else
            endRemoveRows();
    }
    emit dataChanged(index(row), index(row), {OpenRole});
}

const CatalogueEntry* CatalogueTabModel::entryAt(int row) const {
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).entry < 0)
        return nullptr;
    return &m_groups.at(m_rows.at(row).group).entries.at(m_rows.at(row).entry);
}

std::optional<ButtonAssignment> CatalogueTabModel::assignmentAt(int row) const {
    if (const CatalogueEntry* entry = entryAt(row))
        return ButtonAssignment::fromCatalogue(m_section, *entry, m_translate);
    return std::nullopt;
}

void CatalogueTabModel::choose(int row) {
    if (!entryAt(row))
        return;
    const qsizetype before = m_chosen ? m_rows.indexOf(*m_chosen) : -1;
    m_chosen = m_rows.at(row);
    if (before >= 0)
        emit dataChanged(index(int(before)), index(int(before)), {ChosenRole});
    emit dataChanged(index(row), index(row), {ChosenRole});
}

void CatalogueTabModel::restart() {
    if (!m_chosen && !m_open.contains(false))
        return;
    beginResetModel();
    m_open.fill(true);
    m_chosen.reset();
    m_rows = shownRows();
    endResetModel();
}

QString CatalogueTabModel::shownName(const CatalogueEntry& entry) const {
    return m_section == FunctionCatalogue::Section::Keyboard ? entry.name : m_translate(entry.name);
}

int CatalogueTabModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CatalogueTabModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row row = m_rows.at(index.row());
    const CatalogueGroup& group = m_groups.at(row.group);
    const CatalogueEntry* entry = row.entry >= 0 ? &group.entries.at(row.entry) : nullptr;
    switch (role) {
    case HeadingRole:
        return entry == nullptr;
    case NameRole:
        return entry ? shownName(*entry) : m_translate(group.name);
    case DescriptionRole:
        // Only the Instruction tab shows descriptions; the Keyboard section's are notes no screen shows.
        if (!entry || m_section != FunctionCatalogue::Section::Other || entry->desc.isEmpty())
            return QString();
        return m_translate(entry->desc).trimmed();
    case OpenRole:
        return m_open.at(row.group);
    case ChosenRole:
        return m_chosen == row;
    case PayloadRole:
        if (!entry)
            return QString();
        return QString::fromUtf8(
            ButtonAssignment::fromCatalogue(m_section, *entry, m_translate).toDragPayload());
    default:
        return {};
    }
}

QHash<int, QByteArray> CatalogueTabModel::roleNames() const {
    return {{HeadingRole, "heading"}, {NameRole, "name"},     {DescriptionRole, "description"},
            {OpenRole, "open"},       {ChosenRole, "chosen"}, {PayloadRole, "payload"}};
}
