#include "cli/manpage.h"

#include "cli/commandtable.h"
#include "cli/configuratorusage.h"
#include "cli/exitstatustable.h"
#include "cli/helptext.h"
#include "cli/optiontable.h"
#include "cli/roffwriter.h"

namespace {

constexpr int Section = 1;

RoffWriter begin(const QString& program, const QString& purpose, const QString& version) {
    RoffWriter page(program, Section, QStringLiteral("krv512qx %1").arg(version));
    page.heading(QStringLiteral("Name"));
    page.paragraph(program + QStringLiteral(" - ") + purpose);
    page.heading(QStringLiteral("Synopsis"));
    return page;
}

void settingsFolder(RoffWriter& page, const QString& text) {
    page.item(ConfiguratorUsage::settingsFolder(), {},
              text + QStringLiteral("\nUnder $XDG_DATA_HOME in place of ~/.local/share when that is set."));
}

void seeAlso(RoffWriter& page, const QString& program) {
    page.heading(QStringLiteral("See also"));
    page.reference(program, Section);
}

} // namespace

QString ManPage::controller(const QString& version) {
    RoffWriter page =
        begin(HelpText::Program, QStringLiteral("read and change the settings of a KRV512QX mouse"), version);
    page.usage(HelpText::programUsage());

    page.heading(QStringLiteral("Description"));
    page.paragraph(HelpText::introduction());
    page.paragraph(HelpText::storedLists());

    page.heading(QStringLiteral("Commands"));
    for (const CommandDefinition& definition : CommandTable::all()) {
        page.subheading(definition.words.join(QLatin1Char(' ')));
        page.usage(HelpText::usageLine(definition));
        page.paragraph(HelpText::details(definition));
    }

    page.heading(QStringLiteral("Options"));
    for (const ProgramOption& option : OptionTable::all())
        page.item(option.names(), option.valueName, option.description);

    page.heading(QStringLiteral("Exit status"));
    for (const ExitStatusTable::Row& row : ExitStatusTable::all())
        page.item(QString::number(int(row.code)), {}, row.meaning);

    page.heading(QStringLiteral("Files"));
    settingsFolder(
        page, QStringLiteral("The settings the configurator and this program share: the profiles and "
                             "macros stored for each\nproduct, each list in a file of its own. --settings "
                             "names another folder."));
    seeAlso(page, ConfiguratorUsage::Program);
    return page.render();
}

QString ManPage::configurator(const QString& version) {
    RoffWriter page = begin(ConfiguratorUsage::Program, ConfiguratorUsage::purpose(), version);
    page.usage(ConfiguratorUsage::synopsis());

    page.heading(QStringLiteral("Description"));
    page.paragraph(ConfiguratorUsage::description());

    page.heading(QStringLiteral("Options"));
    for (const ConfiguratorUsage::Option& option : ConfiguratorUsage::options())
        page.item(option.name, {}, option.description);

    page.heading(QStringLiteral("Files"));
    settingsFolder(page,
                   QStringLiteral("The settings: the language, the devices granted, and the profiles and "
                                  "macros stored for\neach product, shared with %1.")
                       .arg(HelpText::Program));
    page.item(ConfiguratorUsage::autostartEntry(), {},
              QStringLiteral("Written by Start at login and removed when it is turned off.\nUnder "
                             "$XDG_CONFIG_HOME in place of ~/.config when that is set."));
    seeAlso(page, HelpText::Program);
    return page.render();
}
