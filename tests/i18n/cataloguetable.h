#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The expected texts of the two selectable catalogues, read from a markdown table whose rows are
// | `key` | English cell | Chinese cell |. A cell is "—" for a key the catalogue lacks, or quoted texts and
// the phrase `one double-quote character`, joined by " followed by "; \n inside a quoted text is a line
// break.
class CatalogueTable {
public:
    enum class Column { English, Chinese };

    struct Row {
        QString key;
        std::optional<QString> english;
        std::optional<QString> chinese;
    };

    // Reads the whole table; parsing stops at the first line that does not fit, which error() then names.
    explicit CatalogueTable(const QString& markdown);

    const QList<Row>& rows() const { return m_rows; }
    const QString& error() const { return m_error; }

    // The column as a catalogue holds it: key to text, keys with a missing cell left out.
    QHash<QString, QString> texts(Column column) const;

    // False when the cell follows none of the forms above; text is left empty for "—".
    static bool parseCell(const QString& cell, std::optional<QString>& text);

private:
    bool parseRow(const QString& line);

    QList<Row> m_rows;
    QString m_error;
};
