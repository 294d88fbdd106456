#include "cli/optiontable.h"

#include "cli/definitionlist.h"
#include "cli/simulatedfaults.h"

#include <algorithm>

namespace {

using Id = ProgramOption::Id;

QString faultDescription() {
    DefinitionList forms;
    for (const SimulatedFaults::Form& form : SimulatedFaults::forms())
        forms.add(form.value, form.effect);
    QString list = forms.render(2);
    list.chop(1);
    return QStringLiteral("with --simulate, both virtual devices misbehave; may be repeated:\n") + list;
}

} // namespace

const QList<ProgramOption>& OptionTable::all() {
    static const QList<ProgramOption> options{
        {Id::Simulate,
         QStringLiteral("--simulate"),
         {},
         {},
         QStringLiteral("use a virtual mouse on its cable and a virtual receiver inside the program,\n"
                        "with settings in a fresh temporary folder unless --settings is given")},
        {Id::Fault, QStringLiteral("--fault"), {}, QStringLiteral("FAULT"), faultDescription()},
        {Id::Replay,
         QStringLiteral("--replay"),
         {},
         QStringLiteral("FILE"),
         QStringLiteral("use a mouse inside the program that answers as the recording FILE (made with\n"
                        "--record) says the mouse did, with settings as for --simulate; a request\n"
                        "the recording does not hold ends the program with exit status 4")},
        {Id::Settings,
         QStringLiteral("--settings"),
         {},
         QStringLiteral("PATH"),
         QStringLiteral("read and write the settings in the folder PATH instead of the configurator's;\n"
                        "a path ending in .json names an older version's single settings file,\n"
                        "whose settings move into the folder of that name without .json")},
        {Id::Device,
         QStringLiteral("--device"),
         {},
         QStringLiteral("NAME"),
         QStringLiteral("the device of this product name (\"KRV512QX\" on the cable, \"USB DONGLE\"\n"
                        "for the receiver); without it the cabled mouse comes first. Commands on\n"
                        "the stored lists alone also take a product that is not plugged in but\n"
                        "has profiles or macros stored")},
        {Id::Trace,
         QStringLiteral("--trace"),
         {},
         {},
         QStringLiteral("write every report to stderr, one per line: \"> \" and the 64 bytes of an\n"
                        "output report, its report id first, or \"< \" and the data bytes of an input\n"
                        "report; bytes as two lowercase hex digits separated by spaces")},
        {Id::Record,
         QStringLiteral("--record"),
         {},
         QStringLiteral("FILE"),
         QStringLiteral("also write the session with the mouse into FILE, for a bug report: the\n"
                        "product's name, ids and report descriptor, then each report as --trace\n"
                        "prints it after the milliseconds since the start; never a path, a user name\n"
                        "or a serial number, and the macros' keys are zeroed")},
        {Id::RecordKeystrokes,
         QStringLiteral("--record-keystrokes"),
         {},
         {},
         QStringLiteral("with --record, keep the macros' keys in the recording: it then holds what\n"
                        "your macros type")},
        {Id::Json,
         QStringLiteral("--json"),
         {},
         {},
         QStringLiteral("print results as JSON on stdout instead of aligned text")},
        {Id::Help,
         QStringLiteral("--help"),
         QStringLiteral("-h"),
         {},
         QStringLiteral("this help; after a command, the command's help")},
        {Id::EndOfOptions,
         QStringLiteral("--"),
         {},
         {},
         QStringLiteral("ends the options, so that a value may start with '-'")},
    };
    return options;
}

const ProgramOption* OptionTable::find(const QString& argument) {
    const auto& options = all();
    const auto found = std::find_if(options.begin(), options.end(), [&argument](const ProgramOption& option) {
        return option.name == argument || (!option.shortName.isEmpty() && option.shortName == argument);
    });
    return found == options.end() ? nullptr : &*found;
}

QString OptionTable::forOperands(CommandDefinition::Operands operands) {
    switch (operands) {
    case CommandDefinition::Operands::Confirmation:
        return QStringLiteral("--yes");
    case CommandDefinition::Operands::Watch:
        return QStringLiteral("--watch");
    default:
        return {};
    }
}
