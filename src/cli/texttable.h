#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Rows of text in aligned columns, two spaces apart, the last column unpadded, each row ending in a newline.
// Cells show control characters escaped, as every cell may hold a stored or typed name.
class TextTable {
public:
    void addRow(const QStringList& cells);
    QString render() const;

private:
    QList<QStringList> m_rows;
};
