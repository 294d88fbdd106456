#include "cli/commandtable.h"
#include "cli/configuratorusage.h"
#include "cli/exitstatustable.h"
#include "cli/helptext.h"
#include "cli/optiontable.h"
#include "cli/roffwriter.h"
#include "programrun.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>

using Qt::StringLiterals::operator""_s;

namespace {

const QString Man1 = QStringLiteral(KRV_MAN1_FOLDER);
const QString Configurator = QStringLiteral(KRV_CONFIGURATOR_PROGRAM);

QString pagePath(const QString& program) {
    return Man1 + u'/' + program + u".1"_s;
}

// The text groff sets from a page, plain: no fonts, no hyphenation.
QString shown(const QString& path) {
    const ProgramRun groff =
        ProgramRun::of(u"groff"_s, {u"-man"_s, u"-Tascii"_s, u"-P-cbou"_s, u"-rHY=0"_s, path});
    return groff.exitCode == 0 ? QString::fromUtf8(groff.out) : QString();
}

// The shown text's lines, without the page's indents.
QStringList shownLines(const QString& path) {
    QStringList lines;
    for (const QString& line : shown(path).split(u'\n'))
        lines.append(line.trimmed());
    return lines;
}

// A text as a filled paragraph shows it: every run of blanks and line breaks one blank.
QString flat(const QString& text) {
    return text.simplified();
}

} // namespace

class CliManPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void escapesRoff_data();
    void escapesRoff();
    void showsEscapedTextAsGiven();
    void pagesAreWellFormed_data();
    void pagesAreWellFormed();
    void controllerPageSaysWhatItsHelpSays();
    void configuratorPageSaysWhatItsHelpSays();
};

void CliManPageTest::initTestCase() {
    if (QStandardPaths::findExecutable(u"groff"_s).isEmpty())
        QSKIP("groff is not installed (apt-get install groff-base)");
}

void CliManPageTest::escapesRoff_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("roff");

    QTest::newRow("plain text stays")
        << u"Plain text, 50 (a) \"b\" a.b 'c'"_s << u"Plain text, 50 (a) \"b\" a.b 'c'"_s;
    QTest::newRow("a leading dot is no request") << u".SH gone"_s << u"\\&.SH gone"_s;
    QTest::newRow("a leading apostrophe is no request") << u"'br"_s << u"\\&'br"_s;
    QTest::newRow("at every line's start") << u"a\n.b\n'c\n"_s << u"a\n\\&.b\n\\&'c\n"_s;
    QTest::newRow("a backslash is no escape") << u"C:\\new \\fB"_s << u"C:\\enew \\efB"_s;
    QTest::newRow("minus signs") << u"--yes -1 wake-up"_s << u"\\-\\-yes \\-1 wake\\-up"_s;
    QTest::newRow("beyond ASCII") << u"\u00e9 \u914d \U0001F600"_s << u"\\[u00E9] \\[u914D] \\[u1F600]"_s;
}

void CliManPageTest::escapesRoff() {
    QFETCH(QString, text);
    QFETCH(QString, roff);

    QCOMPARE(RoffWriter::escaped(text), roff);
}

void CliManPageTest::showsEscapedTextAsGiven() {
    const QStringList filled{u".SH gone"_s, u"'br"_s, u"\\fBnot bold\\fR -- \\\\ \\e"_s};
    const QString kept = u"  .TP  'x  \\n --"_s;
    RoffWriter writer(u"tricky"_s, 1, u"test"_s);
    writer.heading(u"Name"_s);
    writer.paragraph(filled.join(u'\n') + u'\n' + kept);
    QTemporaryFile page;
    QVERIFY(page.open());
    page.write(writer.render().toUtf8());
    page.close();

    const QString text = shown(page.fileName());
    QVERIFY2(flat(text).contains(flat(filled.join(u' '))), qPrintable(text));
    QVERIFY2(text.contains(kept), qPrintable(text));
}

void CliManPageTest::pagesAreWellFormed_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("whatis");

    QTest::newRow("krv512qx") << ConfiguratorUsage::Program
                              << u"krv512qx - configurator for the KRV512QX wireless gaming mouse"_s;
    QTest::newRow("krv512qx-ctl") << HelpText::Program
                                  << u"krv512qx-ctl - read and change the settings of a KRV512QX mouse"_s;
}

void CliManPageTest::pagesAreWellFormed() {
    QFETCH(QString, program);
    QFETCH(QString, whatis);

    const QString path = pagePath(program);
    const ProgramRun checked = ProgramRun::of(u"groff"_s, {u"-man"_s, u"-ww"_s, u"-z"_s, path});
    QCOMPARE(checked.exitCode, 0);
    QCOMPARE(checked.errors, QString());
    // What mandb indexes for whatis and apropos.
    if (QStandardPaths::findExecutable(u"lexgrog"_s).isEmpty())
        QSKIP("lexgrog (man-db) is not installed");
    const ProgramRun indexed = ProgramRun::of(u"lexgrog"_s, {path});
    QCOMPARE(QString::fromUtf8(indexed.out).trimmed(), path + u": \""_s + whatis + u'"');
    // The compressed page the package installs holds the same page.
    if (QFile::exists(path + u".gz"_s)) {
        QFile plain(path);
        QVERIFY(plain.open(QIODevice::ReadOnly));
        QCOMPARE(ProgramRun::of(u"gzip"_s, {u"-dc"_s, path + u".gz"_s}).out, plain.readAll());
    }
}

void CliManPageTest::controllerPageSaysWhatItsHelpSays() {
    const QString path = pagePath(HelpText::Program);
    const QStringList lines = shownLines(path);
    const QString text = flat(lines.join(u' '));
    QVERIFY(!text.isEmpty());

    QVERIFY(lines.contains(HelpText::programUsage()));
    QVERIFY(text.contains(flat(HelpText::introduction())));
    QVERIFY(text.contains(flat(HelpText::storedLists())));
    for (const CommandDefinition& definition : CommandTable::all()) {
        QVERIFY2(lines.contains(HelpText::usageLine(definition)),
                 qPrintable(HelpText::usageLine(definition)));
        QVERIFY2(text.contains(flat(HelpText::details(definition))),
                 qPrintable(HelpText::details(definition)));
    }
    for (const ProgramOption& option : OptionTable::all())
        QVERIFY2(text.contains(flat(option.term() + u' ' + option.description)), qPrintable(option.term()));
    for (const ExitStatusTable::Row& row : ExitStatusTable::all())
        QVERIFY(text.contains(QString::number(int(row.code)) + u' ' + row.meaning));
    QVERIFY(text.contains(ConfiguratorUsage::settingsFolder()));
    QVERIFY(text.contains(u"SEE ALSO krv512qx(1)"_s));
}

void CliManPageTest::configuratorPageSaysWhatItsHelpSays() {
    const QStringList lines = shownLines(pagePath(ConfiguratorUsage::Program));
    const QString text = flat(lines.join(u' '));
    QVERIFY(!text.isEmpty());

    QVERIFY(lines.contains(ConfiguratorUsage::synopsis()));
    for (const QString& paragraph : ConfiguratorUsage::description().split(u"\n\n"_s))
        QVERIFY2(text.contains(flat(paragraph)), qPrintable(paragraph));
    for (const ConfiguratorUsage::Option& option : ConfiguratorUsage::options())
        QVERIFY2(text.contains(flat(option.name + u' ' + option.description)), qPrintable(option.name));
    QVERIFY(text.contains(ConfiguratorUsage::settingsFolder()));
    QVERIFY(text.contains(ConfiguratorUsage::autostartEntry()));
    QVERIFY(text.contains(u"SEE ALSO krv512qx-ctl(1)"_s));

    // The program prints the same texts, and needs no display for them.
    QProcessEnvironment headless = QProcessEnvironment::systemEnvironment();
    for (const QString& name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        headless.remove(name);
    const ProgramRun help = ProgramRun::of(Configurator, {ConfiguratorUsage::HelpOption}, headless);
    QCOMPARE(help.exitCode, 0);
    QCOMPARE(QString::fromUtf8(help.out), ConfiguratorUsage::help());
}

QTEST_GUILESS_MAIN(CliManPageTest)
#include "climanpagetest.moc"
