#include "cli/invocation.h"

#include "cli/commandtable.h"
#include "cli/helptext.h"

#include <QTest>

using Qt::StringLiterals::operator""_s;

namespace {

QString failureOf(const std::variant<Invocation, CommandFailure>& parsed) {
    const auto* failure = std::get_if<CommandFailure>(&parsed);
    return failure ? failure->message : QString();
}

} // namespace

class InvocationTest : public QObject {
    Q_OBJECT

private slots:
    void acceptsEveryForm_data();
    void acceptsEveryForm();
    void refusesMalformedLines_data();
    void refusesMalformedLines();
    void readsTheProgramsOptionsAnywhere();
    void faultsAddUp();
    void takesEveryFaultTheHelpLists();
    void helpNeedsNoOperands();
    void everyCommandHasItsOwnHelp();
};

void InvocationTest::acceptsEveryForm_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("number"); // -1: none
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("assignments");

    QTest::newRow("list") << QStringList{u"list"_s} << QStringList{u"list"_s} << -1 << QString()
                          << QStringList();
    QTest::newRow("config set") << QStringList{u"config"_s, u"set"_s, u"dpi3_value=5000"_s,
                                               u"sleep_light=0"_s}
                                << QStringList{u"config"_s, u"set"_s} << -1 << QString()
                                << QStringList{u"dpi3_value=5000"_s, u"sleep_light=0"_s};
    QTest::newRow("buttons set") << QStringList{u"buttons"_s, u"set"_s, u"2"_s, u"Ctrl + C"_s}
                                 << QStringList{u"buttons"_s, u"set"_s} << 2 << u"Ctrl + C"_s
                                 << QStringList();
    QTest::newRow("buttons reset all")
        << QStringList{u"buttons"_s, u"reset"_s} << QStringList{u"buttons"_s, u"reset"_s} << -1 << QString()
        << QStringList();
    QTest::newRow("buttons reset one")
        << QStringList{u"buttons"_s, u"reset"_s, u"4"_s} << QStringList{u"buttons"_s, u"reset"_s} << 4
        << QString() << QStringList();
    QTest::newRow("macro import") << QStringList{u"macro"_s, u"import"_s, u"m.json"_s}
                                  << QStringList{u"macro"_s, u"import"_s} << -1 << u"m.json"_s
                                  << QStringList();
    QTest::newRow("profile rename") << QStringList{u"profile"_s, u"rename"_s, u"1"_s, u"Game"_s}
                                    << QStringList{u"profile"_s, u"rename"_s} << 1 << u"Game"_s
                                    << QStringList();
    QTest::newRow("profile export") << QStringList{u"profile"_s, u"export"_s, u"0"_s, u"out.json"_s}
                                    << QStringList{u"profile"_s, u"export"_s} << 0 << u"out.json"_s
                                    << QStringList();
    QTest::newRow("a name after --") << QStringList{u"profile"_s, u"create"_s, u"--"_s, u"--odd"_s}
                                     << QStringList{u"profile"_s, u"create"_s} << -1 << u"--odd"_s
                                     << QStringList();
    QTest::newRow("a value starting with a minus and a digit")
        << QStringList{u"buttons"_s, u"set"_s, u"4"_s, u"-16/0/0/0"_s} << QStringList{u"buttons"_s, u"set"_s}
        << 4 << u"-16/0/0/0"_s << QStringList();
    QTest::newRow("battery watch") << QStringList{u"battery"_s, u"--watch"_s} << QStringList{u"battery"_s}
                                   << -1 << QString() << QStringList();
    QTest::newRow("factory reset") << QStringList{u"factory-reset"_s, u"--yes"_s}
                                   << QStringList{u"factory-reset"_s} << -1 << QString() << QStringList();
}

void InvocationTest::acceptsEveryForm() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, command);
    QFETCH(int, number);
    QFETCH(QString, text);
    QFETCH(QStringList, assignments);

    const auto parsed = Invocation::parse(arguments);
    QVERIFY2(std::holds_alternative<Invocation>(parsed), qPrintable(failureOf(parsed)));
    const Invocation& invocation = std::get<Invocation>(parsed);
    QVERIFY(invocation.definition);
    QCOMPARE(invocation.definition->words, command);
    QCOMPARE(invocation.number.value_or(-1), number);
    QCOMPARE(invocation.text, text);
    QCOMPARE(invocation.assignments, assignments);
}

void InvocationTest::refusesMalformedLines_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("messageHas");

    QTest::newRow("nothing") << QStringList() << u"no command"_s;
    QTest::newRow("unknown command") << QStringList{u"dance"_s} << u"unknown command 'dance'"_s;
    QTest::newRow("unknown subcommand") << QStringList{u"profile"_s, u"dance"_s} << u"profile --help"_s;
    QTest::newRow("unknown option") << QStringList{u"--fast"_s, u"list"_s} << u"unknown option --fast"_s;
    QTest::newRow("a name that looks like an option")
        << QStringList{u"profile"_s, u"create"_s, u"-x"_s} << u"a value that starts with '-' goes after --"_s;
    QTest::newRow("settings without file")
        << QStringList{u"list"_s, u"--settings"_s} << u"--settings needs"_s;
    QTest::newRow("operand too many") << QStringList{u"info"_s, u"now"_s} << u"usage: krv512qx-ctl"_s;
    QTest::newRow("operand missing") << QStringList{u"profile"_s, u"rename"_s, u"1"_s} << u"N NAME"_s;
    QTest::newRow("no assignment") << QStringList{u"config"_s, u"set"_s} << u"FIELD=VALUE"_s;
    QTest::newRow("index not a number")
        << QStringList{u"buttons"_s, u"set"_s, u"two"_s, u"copy"_s} << u"INDEX must be a whole number"_s;
    QTest::newRow("negative position")
        << QStringList{u"profile"_s, u"delete"_s, u"-1"_s} << u"N must be a whole number from 0"_s;
    QTest::newRow("fault without simulation")
        << QStringList{u"--fault"_s, u"silent"_s, u"info"_s} << u"--fault is only for --simulate"_s;
    QTest::newRow("fault without value")
        << QStringList{u"--simulate"_s, u"info"_s, u"--fault"_s} << u"--fault needs a value"_s;
    QTest::newRow("unknown fault") << QStringList{u"--simulate"_s, u"--fault"_s, u"loud"_s, u"info"_s}
                                   << u"unknown fault 'loud'; the faults are silent, latency=MS, foreign"_s;
    QTest::newRow("latency not a number")
        << QStringList{u"--simulate"_s, u"--fault"_s, u"latency=fast"_s, u"info"_s}
        << u"--fault latency=fast: the latency must be a whole number of milliseconds from 0 to 60000"_s;
    QTest::newRow("latency past the limit")
        << QStringList{u"--simulate"_s, u"--fault"_s, u"latency=60001"_s, u"info"_s} << u"from 0 to 60000"_s;
    QTest::newRow("latency without value")
        << QStringList{u"--simulate"_s, u"--fault"_s, u"latency"_s, u"info"_s} << u"whole number"_s;
    QTest::newRow("negative exchanges")
        << QStringList{u"--simulate"_s, u"--fault"_s, u"unplug-after=-1"_s, u"info"_s}
        << u"--fault unplug-after=-1: the number of exchanges must be a whole number from 0"_s;
    QTest::newRow("flag with a value") << QStringList{u"--simulate"_s, u"--fault"_s, u"silent=1"_s, u"info"_s}
                                       << u"--fault silent=1: silent takes no value"_s;
    QTest::newRow("position beyond any list") << QStringList{u"macro"_s, u"show"_s, u"99999999999"_s}
                                              << u"N 99999999999 is larger than any position"_s;
    QTest::newRow("reset unconfirmed") << QStringList{u"factory-reset"_s} << u"--yes"_s;
    QTest::newRow("watch elsewhere") << QStringList{u"--watch"_s, u"info"_s}
                                     << u"--watch is only for battery"_s;
    QTest::newRow("confirmation elsewhere")
        << QStringList{u"profile"_s, u"delete"_s, u"1"_s, u"--yes"_s} << u"only for factory-reset"_s;
}

void InvocationTest::refusesMalformedLines() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, messageHas);

    const auto parsed = Invocation::parse(arguments);
    QVERIFY(std::holds_alternative<CommandFailure>(parsed));
    const CommandFailure& failure = std::get<CommandFailure>(parsed);
    QCOMPARE(failure.code, ExitCode::Refused);
    QVERIFY2(failure.message.contains(messageHas), qPrintable(failure.message));
    QVERIFY(!failure.message.contains(QLatin1Char('\n')));
}

void InvocationTest::readsTheProgramsOptionsAnywhere() {
    const auto parsed =
        Invocation::parse({u"--simulate"_s, u"profile"_s, u"--json"_s, u"activate"_s, u"2"_s, u"--settings"_s,
                           u"/tmp/s.json"_s, u"--device"_s, u"USB DONGLE"_s, u"--trace"_s});
    QVERIFY(std::holds_alternative<Invocation>(parsed));
    const Invocation& invocation = std::get<Invocation>(parsed);
    QVERIFY(invocation.simulate && invocation.json && invocation.trace);
    QCOMPARE(invocation.settingsFile, u"/tmp/s.json"_s);
    QCOMPARE(invocation.device, u"USB DONGLE"_s);
    QCOMPARE(invocation.definition->words, (QStringList{u"profile"_s, u"activate"_s}));
    QCOMPARE(invocation.number, 2);
}

void InvocationTest::faultsAddUp() {
    const auto parsed =
        Invocation::parse({u"--simulate"_s, u"--fault"_s, u"silent"_s, u"info"_s, u"--fault"_s,
                           u"latency=600"_s, u"--fault"_s, u"foreign"_s, u"--fault"_s, u"unplug-after=0"_s});
    QVERIFY2(std::holds_alternative<Invocation>(parsed), qPrintable(failureOf(parsed)));
    SimulatedFaults expected;
    expected.silent = true;
    expected.latency = std::chrono::milliseconds(600);
    expected.foreign = true;
    expected.unplugAfter = 0;
    QCOMPARE(std::get<Invocation>(parsed).faults, expected);
}

void InvocationTest::takesEveryFaultTheHelpLists() {
    for (const SimulatedFaults::Form& form : SimulatedFaults::forms()) {
        // The value's placeholder, MS or N, as a number.
        const QString value =
            form.value.contains(u'=') ? form.value.section(u'=', 0, 0) + u"=0"_s : form.value;
        SimulatedFaults faults;
        const std::optional<QString> refusal = faults.add(value);
        QVERIFY2(!refusal, qPrintable(refusal.value_or(QString())));
    }
}

void InvocationTest::helpNeedsNoOperands() {
    for (const QStringList& arguments :
         {QStringList{u"--help"_s}, QStringList{u"profile"_s, u"--help"_s},
          QStringList{u"profile"_s, u"rename"_s, u"-h"_s}, QStringList{u"factory-reset"_s, u"--help"_s}}) {
        const auto parsed = Invocation::parse(arguments);
        QVERIFY2(std::holds_alternative<Invocation>(parsed), qPrintable(arguments.join(u' ')));
        QVERIFY(std::get<Invocation>(parsed).help);
    }
}

void InvocationTest::everyCommandHasItsOwnHelp() {
    for (const CommandDefinition& definition : CommandTable::all()) {
        QVERIFY2(definition.handler, qPrintable(definition.words.join(u' ')));
        const QString help = HelpText::forWords(definition.words);
        QVERIFY2(help.startsWith(u"Usage: "_s + HelpText::usageLine(definition)), qPrintable(help));
        QVERIFY(help.contains(definition.details));
        QVERIFY(HelpText::program().contains(definition.summary));
    }
    const QString group = HelpText::forWords({u"macro"_s});
    QVERIFY(group.contains(u"macro import FILE"_s));
    QVERIFY(!group.contains(u"profile"_s));
}

QTEST_GUILESS_MAIN(InvocationTest)
#include "invocationtest.moc"
