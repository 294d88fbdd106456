#include "cataloguetable.h"

#include <QStringList>

namespace {

const QString Header = QStringLiteral("| Key | English | Simplified Chinese |");
const QString Separator = QStringLiteral("|---|---|---|");
const QString Missing = QStringLiteral("—");
const QString Joiner = QStringLiteral(" followed by ");
const QString QuoteCharacter = QStringLiteral("one double-quote character");

} // namespace

CatalogueTable::CatalogueTable(const QString& markdown) {
    QStringList lines = markdown.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    if (lines.size() < 2 || lines.at(0) != Header || lines.at(1) != Separator) {
        m_error = QStringLiteral("the table does not start with its header and separator");
        return;
    }
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (!parseRow(lines.at(i))) {
            m_error = QStringLiteral("line %1 does not fit: %2").arg(i + 1).arg(lines.at(i));
            return;
        }
    }
}

bool CatalogueTable::parseRow(const QString& line) {
    if (!line.startsWith(QLatin1String("| ")) || !line.endsWith(QLatin1String(" |")))
        return false;
    const QStringList cells = line.mid(2, line.size() - 4).split(QStringLiteral(" | "));
    if (cells.size() != 3)
        return false;
    const QString& key = cells.at(0);
    if (key.size() < 3 || !key.startsWith(QLatin1Char('`')) || !key.endsWith(QLatin1Char('`')))
        return false;
    Row row{key.mid(1, key.size() - 2), {}, {}};
    if (!parseCell(cells.at(1), row.english) || !parseCell(cells.at(2), row.chinese))
        return false;
    m_rows.append(row);
    return true;
}

bool CatalogueTable::parseCell(const QString& cell, std::optional<QString>& text) {
    text.reset();
    if (cell == Missing)
        return true;
    QString joined;
    for (const QString& part : cell.split(Joiner)) {
        if (part == QuoteCharacter)
            joined += QLatin1Char('"');
        else if (part.size() >= 2 && part.startsWith(QLatin1Char('"')) && part.endsWith(QLatin1Char('"')))
            joined += part.mid(1, part.size() - 2).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        else
            return false;
    }
    text = joined;
    return true;
}

QHash<QString, QString> CatalogueTable::texts(Column column) const {
    QHash<QString, QString> texts;
    for (const Row& row : m_rows) {
        const std::optional<QString>& text = column == Column::English ? row.english : row.chinese;
        if (text)
            texts.insert(row.key, *text);
    }
    return texts;
}
