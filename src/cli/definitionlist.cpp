#include "cli/definitionlist.h"

#include <QStringList>

#include <algorithm>

void DefinitionList::add(const QString& term, const QString& description) {
    m_items.append({term, description});
}

QString DefinitionList::render(int indent) const {
    qsizetype width = 0;
    for (const auto& [term, description] : m_items)
        width = std::max(width, term.size());
    const QString margin(indent, QLatin1Char(' '));
    const QString hanging(indent + width + 2, QLatin1Char(' '));
    QString text;
    for (const auto& [term, description] : m_items) {
        const QStringList lines = description.split(QLatin1Char('\n'));
        text += margin + term.leftJustified(width + 2) + lines.first() + QLatin1Char('\n');
        for (qsizetype i = 1; i < lines.size(); ++i)
            text += hanging + lines.at(i) + QLatin1Char('\n');
    }
    return text;
}
