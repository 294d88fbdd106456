#include "cli/roffwriter.h"

#include <QStringList>

namespace {

bool isKept(const QString& line) {
    return line.startsWith(QLatin1Char(' '));
}

} // namespace

RoffWriter::RoffWriter(const QString& name, int section, const QString& source) {
    m_page = QStringLiteral(".TH %1 %2 \"\" %3 \"User Commands\"\n")
                 .arg(argument(name.toUpper()), QString::number(section), argument(source));
}

void RoffWriter::heading(const QString& title) {
    m_page += QStringLiteral(".SH ") + argument(title.toUpper()) + QLatin1Char('\n');
    m_afterHeading = true;
}

void RoffWriter::subheading(const QString& title) {
    m_page += QStringLiteral(".SS ") + argument(title) + QLatin1Char('\n');
    m_afterHeading = true;
}

void RoffWriter::paragraph(const QString& text) {
    block(text, QStringLiteral(".PP"), !m_afterHeading);
    m_afterHeading = false;
}

void RoffWriter::usage(const QString& line) {
    if (!m_afterHeading)
        m_page += QStringLiteral(".PP\n");
    const QString program = line.section(QLatin1Char(' '), 0, 0);
    const QString rest = line.mid(program.size());
    m_page += QStringLiteral("\\fB") + escaped(program) + QStringLiteral("\\fR") + escaped(rest) +
              QLatin1Char('\n');
    m_afterHeading = false;
}

void RoffWriter::item(const QString& term, const QString& value, const QString& text) {
    QString tag = QStringLiteral("\\fB") + escaped(term) + QStringLiteral("\\fR");
    if (!value.isEmpty())
        tag += QStringLiteral(" \\fI") + escaped(value) + QStringLiteral("\\fR");
    m_page += QStringLiteral(".TP\n") + tag + QLatin1Char('\n');
    // Further paragraphs of the item keep its indent.
    block(text, QStringLiteral(".IP"), false);
    m_afterHeading = false;
}

void RoffWriter::reference(const QString& name, int section) {
    m_page += QStringLiteral(".BR ") + argument(name) + QStringLiteral(" (%1)\n").arg(section);
    m_afterHeading = false;
}

QString RoffWriter::render() const {
    return m_page;
}

QString RoffWriter::escaped(const QString& text) {
    QString roff;
    bool lineStart = true;
    for (const char32_t c : text.toUcs4()) {
        if (lineStart && (c == U'.' || c == U'\''))
            roff += QStringLiteral("\\&");
        lineStart = c == U'\n';
        if (c == U'\\')
            roff += QStringLiteral("\\e");
        else if (c == U'-')
            roff += QStringLiteral("\\-");
        else if (c > 0x7e)
            // Whatever encoding the formatter reads its input in.
            roff +=
                QStringLiteral("\\[u%1]").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
        else
            roff += QChar(c);
    }
    return roff;
}

void RoffWriter::block(const QString& text, const QString& begin, bool first) {
    if (first)
        m_page += begin + QLatin1Char('\n');
    // A text that ends its last line asks for no paragraph after it.
    QString lines = text;
    while (lines.endsWith(QLatin1Char('\n')))
        lines.chop(1);
    bool kept = false;
    for (const QString& line : lines.split(QLatin1Char('\n'))) {
        if (kept != isKept(line)) {
            kept = !kept;
            m_page += kept ? QStringLiteral(".nf\n") : QStringLiteral(".fi\n");
        }
        m_page += line.isEmpty() ? begin + QLatin1Char('\n') : escaped(line) + QLatin1Char('\n');
    }
    if (kept)
        m_page += QStringLiteral(".fi\n");
}

QString RoffWriter::argument(const QString& text) {
    return QLatin1Char('"') + escaped(text).replace(QLatin1Char('"'), QStringLiteral("\\(dq")) +
           QLatin1Char('"');
}
