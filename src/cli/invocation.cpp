#include "cli/invocation.h"

#include "cli/commandtable.h"
#include "cli/helptext.h"
#include "cli/optiontable.h"

#include <QRegularExpression>

#include <limits>

namespace {

using Operands = CommandDefinition::Operands;

CommandFailure usage(const QString& message) {
    return CommandFailure::refused(message);
}

// An option given to a command whose operands are not the form that takes it.
CommandFailure onlyFor(Operands form) {
    QStringList commands;
    for (const CommandDefinition* definition : CommandTable::taking(form))
        commands.append(definition->words.join(QLatin1Char(' ')));
    return usage(QStringLiteral("%1 is only for %2")
                     .arg(OptionTable::forOperands(form), commands.join(QStringLiteral(", "))));
}

CommandFailure wrongOperands(const CommandDefinition& definition) {
    return usage(QStringLiteral("usage: %1").arg(HelpText::usageLine(definition)));
}

// "INDEX" of "[INDEX]", "N" of "N NAME".
QString numberName(const CommandDefinition& definition) {
    QString name = definition.synopsis.section(QLatin1Char(' '), 0, 0);
    return name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
}

// A lone "-" and a minus before a digit are operands, so that "-1" is refused as a position, not as an
// option, and "-16/0/0/0" reaches the function's check of its bytes.
bool isOption(const QString& argument) {
    return argument.startsWith(QLatin1Char('-')) && argument.size() > 1 && !argument.at(1).isDigit();
}

// The position, or why the text is none.
std::variant<int, QString> position(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^\\+?[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return QStringLiteral("must be a whole number from 0");
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    if (!ok)
        return QStringLiteral("%1 is larger than any position").arg(text);
    return number;
}

// How many operands each form takes, and whether the first is a number.
struct Shape {
    int least;
    int most;
    bool numberFirst;
};

Shape shapeOf(Operands operands) {
    switch (operands) {
    case Operands::None:
    case Operands::Confirmation:
    case Operands::Watch:
        return {0, 0, false};
    case Operands::Number:
        return {1, 1, true};
    case Operands::NumberAndOptionalName:
        return {1, 2, true};
    case Operands::OptionalNumber:
        return {0, 1, true};
    case Operands::Name:
    case Operands::File:
        return {1, 1, false};
    case Operands::NumberAndName:
    case Operands::NumberAndFile:
    case Operands::NumberAndText:
        return {2, 2, true};
    case Operands::Assignments:
        return {1, std::numeric_limits<int>::max(), false};
    }
    return {0, 0, false};
}

std::optional<CommandFailure> takeOperands(Invocation& invocation, const QStringList& operands) {
    const CommandDefinition& definition = *invocation.definition;
    const Shape shape = shapeOf(definition.operands);
    if (operands.size() < shape.least || operands.size() > shape.most)
        return wrongOperands(definition);
    if (definition.operands == Operands::Assignments) {
        invocation.assignments = operands;
        return std::nullopt;
    }
    QStringList rest = operands;
    if (shape.numberFirst && !rest.isEmpty()) {
        const auto number = position(rest.takeFirst());
        if (const auto* fault = std::get_if<QString>(&number))
            return usage(QStringLiteral("%1 %2; usage: %3")
                             .arg(numberName(definition), *fault, HelpText::usageLine(definition)));
        invocation.number = std::get<int>(number);
    }
    invocation.textGiven = !rest.isEmpty();
    if (invocation.textGiven)
        invocation.text = rest.first();
    return std::nullopt;
}

} // namespace

std::variant<Invocation, CommandFailure> Invocation::parse(const QStringList& arguments) {
    Invocation invocation;
    QStringList positional;
    bool optionsEnded = false;
    bool faultGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (optionsEnded || !isOption(argument)) {
            positional.append(argument);
            continue;
        }
        // Which command takes them is only known once all words are read.
        if (argument == OptionTable::forOperands(Operands::Confirmation)) {
            invocation.confirmed = true;
            continue;
        }
        if (argument == OptionTable::forOperands(Operands::Watch)) {
            invocation.watch = true;
            continue;
        }
        const ProgramOption* option = OptionTable::find(argument);
        if (!option)
            return usage(
                QStringLiteral("unknown option %1; see --help (a value that starts with '-' goes after --)")
                    .arg(argument));
        const QString value =
            option->takesValue() && i + 1 < arguments.size() ? arguments.at(++i) : QString();
        if (option->takesValue() && value.isEmpty())
            return usage(QStringLiteral("%1 needs a value").arg(argument));
        switch (option->id) {
        case ProgramOption::Id::EndOfOptions:
            optionsEnded = true;
            break;
        case ProgramOption::Id::Simulate:
            invocation.simulate = true;
            break;
        case ProgramOption::Id::Trace:
            invocation.trace = true;
            break;
        case ProgramOption::Id::Replay:
            invocation.replayFile = value;
            break;
        case ProgramOption::Id::Record:
            invocation.recordFile = value;
            break;
        case ProgramOption::Id::RecordKeystrokes:
            invocation.recordKeystrokes = true;
            break;
        case ProgramOption::Id::Json:
            invocation.json = true;
            break;
        case ProgramOption::Id::Help:
            invocation.help = true;
            break;
        case ProgramOption::Id::Settings:
            invocation.settingsFile = value;
            break;
        case ProgramOption::Id::Device:
            invocation.device = value;
            break;
        case ProgramOption::Id::Fault:
            faultGiven = true;
            if (const std::optional<QString> refusal = invocation.faults.add(value))
                return usage(*refusal);
            break;
        }
    }

    for (const qsizetype length : {2, 1}) {
        if (positional.size() < length)
            continue;
        if (const CommandDefinition* definition = CommandTable::find(positional.mid(0, length))) {
            invocation.definition = definition;
            invocation.words = definition->words;
            positional = positional.mid(length);
            break;
        }
    }
    if (faultGiven && !invocation.simulate)
        return usage(QStringLiteral("--fault is only for --simulate"));
    if (invocation.simulate && !invocation.replayFile.isEmpty())
        return usage(QStringLiteral("--simulate and --replay each bring a mouse of their own; give one"));
    if (invocation.recordKeystrokes && invocation.recordFile.isEmpty())
        return usage(QStringLiteral("--record-keystrokes is only for --record"));
    if (invocation.help) {
        if (!invocation.definition)
            invocation.words = positional;
        return invocation;
    }
    if (!invocation.definition) {
        if (positional.isEmpty())
            return usage(QStringLiteral("no command given; see --help"));
        if (!CommandTable::startingWith(positional.mid(0, 1)).isEmpty())
            return usage(QStringLiteral("unknown command '%1'; see %2 --help")
                             .arg(positional.join(QLatin1Char(' ')), positional.first()));
        return usage(QStringLiteral("unknown command '%1'; see --help").arg(positional.first()));
    }
    if (invocation.confirmed && invocation.definition->operands != Operands::Confirmation)
        return onlyFor(Operands::Confirmation);
    if (invocation.watch && invocation.definition->operands != Operands::Watch)
        return onlyFor(Operands::Watch);
    if (invocation.definition->operands == Operands::Confirmation && !invocation.confirmed)
        return usage(QStringLiteral("%1 overwrites the mouse's settings; add %2 to confirm")
                         .arg(invocation.definition->words.join(QLatin1Char(' ')),
                              OptionTable::forOperands(Operands::Confirmation)));
    if (const std::optional<CommandFailure> failure = takeOperands(invocation, positional))
        return *failure;
    return invocation;
}
