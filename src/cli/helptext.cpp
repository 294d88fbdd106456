#include "cli/helptext.h"

#include "cli/commandtable.h"
#include "cli/texttable.h"

namespace {

const QString Program = QStringLiteral("krv512qx-ctl");

QString optionsText() {
    return QStringLiteral(
        "Options:\n"
        "  --simulate       use a virtual mouse on its cable and a virtual receiver inside the program,\n"
        "                   with settings in a fresh temporary folder unless --settings is given\n"
        "  --fault FAULT    with --simulate, both virtual devices misbehave; may be repeated:\n"
        "                     silent          the mouse never answers\n"
        "                     latency=MS      each reply comes MS milliseconds (0 to 60000) after its\n"
        "                                     request; past 500 the program counts it as no answer\n"
        "                     foreign         another report arrives just before each reply and is\n"
        "                                     taken for it: reads fail, writes still reach the mouse\n"
        "                     unplug-after=N  the device goes away as the exchange after the first N\n"
        "                                     begins\n"
        "  --settings FILE  read and write the settings in FILE instead of the configurator's\n"
        "  --device NAME    the device of this product name (\"KRV512QX\" on the cable, \"USB DONGLE\"\n"
        "                   for the receiver); without it the cabled mouse comes first. Commands on\n"
        "                   the stored lists alone also take a product that is not plugged in but\n"
        "                   has profiles or macros stored\n"
        "  --trace          write every report to stderr, one per line: \"> \" and the 64 bytes of an\n"
        "                   output report, its report id first, or \"< \" and the data bytes of an input\n"
        "                   report; bytes as two lowercase hex digits separated by spaces\n"
        "  --json           print results as JSON on stdout instead of aligned text\n"
        "  --help           this help; after a command, the command's help\n"
        "  --               ends the options, so that a value may start with '-'\n");
}

QString exitText() {
    return QStringLiteral("Exit status: 0 done, 1 usage error or refused change, 2 no device found,\n"
                          "3 the device failed or did not answer.\n");
}

// The command's words and operands.
QString commandLine(const CommandDefinition& definition) {
    QString line = definition.words.join(QLatin1Char(' '));
    if (!definition.synopsis.isEmpty())
        line += QLatin1Char(' ') + definition.synopsis;
    return line;
}

// The commands that never open the mouse, and so never wait for a silent one.
QString storedListsText() {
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

QString listing(const QList<const CommandDefinition*>& definitions) {
    TextTable table;
    for (const CommandDefinition* definition : definitions)
        table.addRow({QString(), commandLine(*definition), definition->summary});
    return table.render();
}

} // namespace

QString HelpText::usageLine(const CommandDefinition& definition) {
    return Program + QStringLiteral(" [options] ") + commandLine(definition);
}

QString HelpText::program() {
    QList<const CommandDefinition*> definitions;
    for (const CommandDefinition& definition : CommandTable::all())
        definitions.append(&definition);
    return QStringLiteral(
               "Usage: %1 [options] COMMAND ...\n"
               "Reads and changes the settings of a KRV512QX mouse, its stored profiles and macros.\n"
               "Positions (INDEX, N) count from 0 as the lists show them.\n\n"
               "Commands:\n")
               .arg(Program) +
           listing(definitions) + QLatin1Char('\n') + storedListsText() + QLatin1Char('\n') + optionsText() +
           QLatin1Char('\n') + exitText() +
           QStringLiteral("\n'%1 COMMAND --help' tells more about a command.\n").arg(Program);
}

QString HelpText::command(const CommandDefinition& definition) {
    const QString storedLists =
        definition.needs == CommandDefinition::Needs::StoredLists
            ? QStringLiteral(
                  "\nIt works on the stored lists alone and never opens the mouse; with --device NAME,\n"
                  "also on those of a product that is not plugged in.")
            : QString();
    return QStringLiteral("Usage: ") + usageLine(definition) + QStringLiteral("\n\n") + definition.details +
           storedLists + QStringLiteral("\n\n") + optionsText() + QLatin1Char('\n') + exitText();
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
