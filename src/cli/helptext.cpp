#include "cli/helptext.h"

#include "cli/commandtable.h"
#include "cli/definitionlist.h"
#include "cli/exitstatustable.h"
#include "cli/optiontable.h"
#include "cli/texttable.h"

namespace {

QString optionsText() {
    DefinitionList options;
    for (const ProgramOption& option : OptionTable::all())
        options.add(option.term(), option.description);
    return QStringLiteral("Options:\n") + options.render(2);
}

QString exitText() {
    DefinitionList statuses;
    for (const ExitStatusTable::Row& row : ExitStatusTable::all())
        statuses.add(QString::number(int(row.code)), row.meaning);
    return QStringLiteral("Exit status:\n") + statuses.render(2);
}

// The command's words and operands.
QString commandLine(const CommandDefinition& definition) {
    QString line = definition.words.join(QLatin1Char(' '));
    if (!definition.synopsis.isEmpty())
        line += QLatin1Char(' ') + definition.synopsis;
    return line;
}

QString listing(const QList<const CommandDefinition*>& definitions) {
    TextTable table;
    for (const CommandDefinition* definition : definitions)
        table.addRow({QString(), commandLine(*definition), definition->summary});
    return table.render();
}

} // namespace

QString HelpText::programUsage() {
    return Program + QStringLiteral(" [options] COMMAND ...");
}

QString HelpText::introduction() {
    return QStringLiteral(
        "Reads and changes the settings of a KRV512QX mouse, its stored profiles and macros.\n"
        "Positions (INDEX, N) count from 0 as the lists show them.\n");
}

QString HelpText::storedLists() {
    QStringList commands;
    for (const CommandDefinition& definition : CommandTable::all()) {
        if (definition.needs == CommandDefinition::Needs::StoredLists)
            commands.append(definition.words.join(QLatin1Char(' ')));
    }
    return QStringLiteral(
               "On the stored lists alone, never opening the mouse (with --device NAME, also those of a\n"
               "product that is not plugged in):\n  ") +
           commands.join(QStringLiteral(", ")) + QLatin1Char('\n');
}

QString HelpText::usageLine(const CommandDefinition& definition) {
    return Program + QStringLiteral(" [options] ") + commandLine(definition);
}

QString HelpText::details(const CommandDefinition& definition) {
    if (definition.needs != CommandDefinition::Needs::StoredLists)
        return definition.details;
    return definition.details +
           QStringLiteral(
               "\nIt works on the stored lists alone and never opens the mouse; with --device NAME,\n"
               "also on those of a product that is not plugged in.");
}

QString HelpText::program() {
    QList<const CommandDefinition*> definitions;
    for (const CommandDefinition& definition : CommandTable::all())
        definitions.append(&definition);
    return QStringLiteral("Usage: ") + programUsage() + QLatin1Char('\n') + introduction() +
           QStringLiteral("\nCommands:\n") + listing(definitions) + QLatin1Char('\n') + storedLists() +
           QLatin1Char('\n') + optionsText() + QLatin1Char('\n') + exitText() +
           QStringLiteral("\n'%1 COMMAND --help' tells more about a command.\n").arg(Program);
}

QString HelpText::command(const CommandDefinition& definition) {
    return QStringLiteral("Usage: ") + usageLine(definition) + QStringLiteral("\n\n") + details(definition) +
           QStringLiteral("\n\n") + optionsText() + QLatin1Char('\n') + exitText();
}

QString HelpText::forWords(const QStringList& words) {
    if (const CommandDefinition* definition = CommandTable::find(words))
        return command(*definition);
    const QList<const CommandDefinition*> group =
        words.isEmpty() ? QList<const CommandDefinition*>() : CommandTable::startingWith(words);
    if (group.isEmpty())
        return program();
    return QStringLiteral("Commands:\n") + listing(group) +
           QStringLiteral("\n'%1 COMMAND --help' tells more.\n").arg(Program);
}
