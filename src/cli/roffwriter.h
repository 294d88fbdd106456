#pragma once

#include <QString>

// A manual page in the man macros, written part by part. Every text given is escaped, so the page shows it
// as given: a '.' or '\'' that begins a line is no request, a backslash no escape, and '-' is the minus
// sign options need to be searched for and copied.
class RoffWriter {
public:
    // name: the program's; source: what the page's footer names, such as the project and its version.
    RoffWriter(const QString& name, int section, const QString& source);

    void heading(const QString& title);
    void subheading(const QString& title);
    // Lines that start with a blank are kept as they are, one to a line, as a table or an example needs;
    // the others are filled into paragraphs; an empty line begins another paragraph.
    void paragraph(const QString& text);
    // A usage line, on a line of its own, its program name in bold.
    void usage(const QString& line);
    // A paragraph under a term in bold, followed by its argument in italics when there is one.
    void item(const QString& term, const QString& value, const QString& text);
    // A reference to another page: "krv512qx(1)".
    void reference(const QString& name, int section);

    QString render() const;

    static QString escaped(const QString& text);

private:
    // begin: the request that begins a paragraph, for the first one and every one after an empty line.
    void block(const QString& text, const QString& begin, bool first);
    // A request's argument, quoted, so that it may hold blanks.
    static QString argument(const QString& text);

    QString m_page;
    // Right after a heading, text begins a paragraph without a request for one.
    bool m_afterHeading = true;
};
