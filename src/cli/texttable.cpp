#include "cli/texttable.h"

#include "cli/terminaltext.h"

#include <algorithm>

void TextTable::addRow(const QStringList& cells) {
    QStringList shown;
    for (const QString& cell : cells)
        shown.append(TerminalText::escaped(cell));
    m_rows.append(shown);
}

QString TextTable::render() const {
    QList<qsizetype> widths;
    for (const QStringList& row : m_rows) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (column >= widths.size())
                widths.append(0);
            widths[column] = std::max(widths.at(column), row.at(column).size());
        }
    }
    QString text;
    for (const QStringList& row : m_rows) {
        QString line;
        for (qsizetype column = 0; column < row.size(); ++column) {
            const bool last = column == row.size() - 1;
            line += last ? row.at(column) : row.at(column).leftJustified(widths.at(column) + 2);
        }
        text += line + QLatin1Char('\n');
    }
    return text;
}
