#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Rows of text in aligned columns, two spaces apart, the last column unpadded, each row ending in a newline.
class TextTable {
public:
    void addRow(const QStringList& cells) { m_rows.append(cells); }
    QString render() const;

private:
    QList<QStringList> m_rows;
};
