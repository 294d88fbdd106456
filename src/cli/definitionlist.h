#pragma once

#include <QList>
#include <QString>

#include <utility>

// Terms with their descriptions beside them, as a help lists options: every description starts in the
// column after the widest term, and so do its further lines, so that a description may be several lines
// long and hold a list of its own.
class DefinitionList {
public:
    // description: lines separated by '\n'; a line's own leading blanks stay and indent it further.
    void add(const QString& term, const QString& description);
    // indent: the blanks before every term. Each line ends in a newline.
    QString render(int indent) const;

private:
    QList<std::pair<QString, QString>> m_items;
};
