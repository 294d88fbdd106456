#include "cli/commandtable.h"

#include "cli/commandrunner.h"

#include <QCoro/QCoroTask>

#include <algorithm>
#include <functional>
#include <type_traits>

namespace {

using Needs = CommandDefinition::Needs;
using Operands = CommandDefinition::Operands;

QStringList words(const char* text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

// A runner's handler in the one form the table holds, whether it answers at once or awaits the mouse.
template <auto member> QCoro::Task<CommandResult> handle(CommandRunner& runner) {
    if constexpr (std::is_same_v<std::invoke_result_t<decltype(member), CommandRunner&>, CommandResult>) {
        co_return std::invoke(member, runner);
    } else {
        CommandResult result = co_await std::invoke(member, runner);
        co_return result;
    }
}

} // namespace

QList<CommandDefinition> CommandTable::make() {
    return {
        {words("list"),
         Needs::Listing,
         &handle<&CommandRunner::listDevices>,
         Operands::None,
         {},
         QStringLiteral("list the mice and receivers found"),
         QStringLiteral("Lists every KRV512QX interface the program may open: its address for this run,\n"
                        "product name, vendor:product id and connection mode.")},
        {words("diagnose"),
         Needs::Listing,
         &handle<&CommandRunner::diagnose>,
         Operands::None,
         {},
         QStringLiteral("why a mouse or receiver cannot be used, and what mends it"),
         QStringLiteral(
             "Lists every hidraw node of a KRV512QX mouse or receiver: its product, interface and\n"
             "usage pages; whether you may open it, judged by its mode, access list and your groups;\n"
             "whether the project's udev rule is installed and was applied to it; whether the\n"
             "configurator was granted it; whether another program holds its lock; and, where it\n"
             "opens, the mouse's firmware, battery and connection. Each problem comes with the one\n"
             "command or step that mends it. The udev rule opens a device only to the user of the\n"
             "active session at the computer itself, so over SSH or at a session not in front it\n"
             "says so. Ends with status 0 when a device can be used, 2 when none can.")},
        {words("info"),
         Needs::Readings,
         &handle<&CommandRunner::info>,
         Operands::None,
         {},
         QStringLiteral("firmware version, battery, connection mode and model"),
         QStringLiteral("Reads the mouse and shows its firmware version, battery level and charging state,\n"
                        "connection mode and model.")},
        {words("battery"), Needs::Readings, &handle<&CommandRunner::battery>, Operands::Watch,
         QStringLiteral("[--watch]"),
         QStringLiteral("battery level and charging state, with --watch at every change"),
         QStringLiteral(
             "Shows the battery level and whether the mouse is charging, on one line: \"85% charging\",\n"
             "\"85% not charging\", or \"unknown\" when the mouse reports no level (a receiver answers so\n"
             "while its mouse is switched off). With --json: {\"battery\":85,\"charging\":true}, both null\n"
             "when unknown.\n"
             "--watch writes the line at the start and again whenever it changes, each at once, for a\n"
             "status bar. It wakes only when the mouse reports its battery and runs until it is\n"
             "interrupted. When the device goes away it writes \"disconnected\" (with --json\n"
             "{\"battery\":null,\"charging\":null,\"disconnected\":true}) and ends with status 3, so that a\n"
             "status bar that starts it again finds the mouse once it is back; for waybar:\n"
             "  \"exec\": \"krv512qx-ctl battery --watch\", \"restart-interval\": 10")},
        {words("config get"),
         Needs::Readings,
         &handle<&CommandRunner::configGet>,
         Operands::None,
         {},
         QStringLiteral("show every configuration field"),
         QStringLiteral("Shows every field of the mouse's configuration as read from the mouse.")},
        {words("config set"), Needs::Changes, &handle<&CommandRunner::configSet>, Operands::Assignments,
         QStringLiteral("FIELD=VALUE ..."), QStringLiteral("change configuration fields"),
         QStringLiteral(
             "Changes fields of the configuration, in the order given, and writes the whole record to\n"
             "the current profile and the mouse. Fields and values:\n"
             "  dpi1_value .. dpi6_value  DPI of a shown level; clamped to the model's range. As on the\n"
             "                            DPI tab, the shown levels stay sorted and the changed level\n"
             "                            becomes the one in use.\n"
             "  dpi_index                 level in use, 0 to the number of shown levels - 1\n"
             "  report_rate               0 = 125 Hz, 1 = 250 Hz, 2 = 500 Hz, 3 = 1000 Hz\n"
             "                            (receiver only: on the cable the mouse runs at 1000 Hz)\n"
             "  sleep_light               minutes before sleeping, 0 to 100; 0 never sleeps\n"
             "  scroll_flag               0 forward, 1 reverse\n"
             "  wakeup_flag               0 wake by a button, 1 by moving or a button\n"
             "  move_light_flag           0 lights stay on while moving, 1 moving turns them off\n"
             "The other fields are shown by 'config get' and cannot be set.\n"
             "Example: config set dpi3_value=5000 sleep_light=0")},
        {words("buttons get"),
         Needs::Readings,
         &handle<&CommandRunner::buttonsGet>,
         Operands::None,
         {},
         QStringLiteral("show the function of every button"),
         QStringLiteral("Shows the five buttons (0 left, 1 right, 2 middle, 3 backward, 4 forward), their\n"
                        "names and functions as TYPE/CODE1/CODE2/CODE3.")},
        {words("buttons set"), Needs::Changes, &handle<&CommandRunner::buttonsSet>, Operands::NumberAndText,
         QStringLiteral("INDEX FUNCTION"), QStringLiteral("give a button a function"),
         QStringLiteral(
             "Gives button INDEX (1 right, 2 middle, 3 backward, 4 forward; the left button cannot be\n"
             "changed) a function, stored in the current profile and written to the mouse. FUNCTION is\n"
             "  a name of the function catalogue   e.g. \"copy\", \"Ctrl + C\", \"dpiSwitch\", \"A\", "
             "\"F5\"\n"
             "  macro:N                            the macro at position N of 'macro list'\n"
             "  TYPE/CODE1/CODE2/CODE3             the function's four bytes, decimal or 0x hex;\n"
             "                                     TYPE 16 key, 32 mouse button, 33 mouse function,\n"
             "                                     48 multimedia, 112 macro, 240 DPI")},
        {words("buttons reset"), Needs::Changes, &handle<&CommandRunner::buttonsReset>,
         Operands::OptionalNumber, QStringLiteral("[INDEX]"),
         QStringLiteral("give one or every button its factory function"),
         QStringLiteral("Gives button INDEX, or every button when INDEX is left out, its factory function,\n"
                        "in the current profile and on the mouse.")},
        {words("macro list"),
         Needs::StoredLists,
         &handle<&CommandRunner::macroList>,
         Operands::None,
         {},
         QStringLiteral("list the stored macros"),
         QStringLiteral("Lists the macros stored for the mouse's product: position, name, type and number\n"
                        "of actions.")},
        {words("macro show"), Needs::StoredLists, &handle<&CommandRunner::macroShow>, Operands::Number,
         QStringLiteral("N"), QStringLiteral("show the actions of a macro"),
         QStringLiteral("Shows the actions of the macro at position N.")},
        {words("macro delete"), Needs::MacroMemory, &handle<&CommandRunner::macroDelete>, Operands::Number,
         QStringLiteral("N"), QStringLiteral("delete a macro"),
         QStringLiteral("Deletes the macro at position N. Buttons that called it get back their factory\n"
                        "function; buttons calling later macros keep calling them. The mouse's macro memory\n"
                        "is written anew.")},
        {words("macro upload"),
         Needs::MacroMemory,
         &handle<&CommandRunner::macroUpload>,
         Operands::None,
         {},
         QStringLiteral("write the stored macros into the mouse"),
         QStringLiteral("Writes the whole stored macro list into the mouse's macro memory.")},
        {words("macro import"), Needs::MacroMemory, &handle<&CommandRunner::macroImport>, Operands::File,
         QStringLiteral("FILE"), QStringLiteral("append the macros of a file and write them into the mouse"),
         QStringLiteral(
             "Appends the macros of FILE, a JSON array of macro records\n"
             "  [{\"name\": \"...\", \"type\": 0, \"actions\": [{\"type\": 1, \"webCode\": \"KeyA\",\n"
             "    \"action\": \"keydown\"}, {\"type\": 2, \"delay\": 50}, ...]}, ...]\n"
             "to the stored list, then writes the whole list into the mouse's macro memory. Names are 1\n"
             "to 20 characters without control characters; macro types: 0, 2, 3, 4; action types: 1 key\n"
             "(a webCode the mouse has a key for), 2 delay, 3 mouse button (webCode 0 left, 1 middle,\n"
             "2 right, 3 back, 4 forward). Nothing is stored when the file is not such an array, is\n"
             "above 1 MiB, or the list would pass 32 macros or the mouse's memory.")},
        {words("profile list"),
         Needs::StoredLists,
         &handle<&CommandRunner::profileList>,
         Operands::None,
         {},
         QStringLiteral("list the stored profiles"),
         QStringLiteral("Lists the profiles stored for the mouse's product; position 0 is the onboard\n"
                        "profile. 'active' marks the profile in use, into which every change goes.")},
        {words("profile activate"), Needs::Changes, &handle<&CommandRunner::profileActivate>,
         Operands::Number, QStringLiteral("N"),
         QStringLiteral("make a profile the one in use and load it into the mouse"),
         QStringLiteral("Makes profile N the one in use and writes its buttons, then its configuration, to\n"
                        "the mouse. A profile already in use is not written again.")},
        {words("profile create"), Needs::StoredLists, &handle<&CommandRunner::profileCreate>, Operands::Name,
         QStringLiteral("NAME"), QStringLiteral("copy the profile in use under a new name"),
         QStringLiteral("Appends a copy of the profile in use named NAME (1 to 20 characters, none of\n"
                        "< > : \" / \\ | ? *, not the name of another profile). At most 6 profiles.")},
        {words("profile rename"), Needs::StoredLists, &handle<&CommandRunner::profileRename>,
         Operands::NumberAndName, QStringLiteral("N NAME"), QStringLiteral("rename a profile"),
         QStringLiteral("Renames profile N (not the onboard profile) to NAME, 1 to 20 characters, not the\n"
                        "name of another profile.")},
        {words("profile link"), Needs::StoredLists, &handle<&CommandRunner::profileLink>,
         Operands::NumberAndName, QStringLiteral("N PROGRAM"),
         QStringLiteral("load a profile while a program is in front"),
         QStringLiteral(
             "Links PROGRAM to profile N: while the configurator runs, the profile is loaded into\n"
             "the mouse when a window of PROGRAM comes to the front, and the profile in use before\n"
             "comes back when it leaves. PROGRAM is the name of its executable, as ps shows it, or\n"
             "its window class, in any case. A program is linked to one profile of a product.")},
        {words("profile unlink"), Needs::StoredLists, &handle<&CommandRunner::profileUnlink>,
         Operands::NumberAndOptionalName, QStringLiteral("N [PROGRAM]"),
         QStringLiteral("take a program's link from a profile"),
         QStringLiteral("Takes the link to PROGRAM from profile N; without PROGRAM, all of its links.")},
        {words("profile delete"), Needs::StoredLists, &handle<&CommandRunner::profileDelete>,
         Operands::Number, QStringLiteral("N"), QStringLiteral("delete a profile"),
         QStringLiteral("Deletes profile N; neither the onboard profile nor the one in use can be deleted.")},
        {words("profile export"), Needs::StoredLists, &handle<&CommandRunner::profileExport>,
         Operands::NumberAndFile, QStringLiteral("N FILE"), QStringLiteral("write a profile to a file"),
         QStringLiteral("Writes profile N to FILE in the configurator's export format.")},
        {words("profile import"), Needs::StoredLists, &handle<&CommandRunner::profileImport>, Operands::File,
         QStringLiteral("FILE"), QStringLiteral("append a profile from an exported file"),
         QStringLiteral(
             "Appends the profile of FILE, exported for the same product, inactive; a name taken\n"
             "already gets \"(1)\", \"(2)\", ... At most 6 profiles; files above 1 MiB are refused.")},
        {words("factory-reset"), Needs::Changes, &handle<&CommandRunner::factoryReset>,
         Operands::Confirmation, QStringLiteral("--yes"),
         QStringLiteral("restore the mouse's factory configuration and buttons"),
         QStringLiteral("Writes the model's factory configuration and buttons to the mouse and into the\n"
                        "current profile. Macros and other profiles stay. --yes confirms.")},
    };
}

const QList<CommandDefinition>& CommandTable::all() {
    static const QList<CommandDefinition> table = make();
    return table;
}

const CommandDefinition* CommandTable::find(const QStringList& words) {
    const auto& table = all();
    const auto found =
        std::find_if(table.begin(), table.end(),
                     [&words](const CommandDefinition& definition) { return definition.words == words; });
    return found == table.end() ? nullptr : &*found;
}

QList<const CommandDefinition*> CommandTable::startingWith(const QStringList& words) {
    QList<const CommandDefinition*> definitions;
    for (const CommandDefinition& definition : all()) {
        if (definition.words.mid(0, words.size()) == words)
            definitions.append(&definition);
    }
    return definitions;
}

QList<const CommandDefinition*> CommandTable::taking(CommandDefinition::Operands operands) {
    QList<const CommandDefinition*> definitions;
    for (const CommandDefinition& definition : all()) {
        if (definition.operands == operands)
            definitions.append(&definition);
    }
    return definitions;
}
