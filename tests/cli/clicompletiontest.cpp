#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using Qt::StringLiterals::operator""_s;

namespace {

const QString Completion = QStringLiteral(KRV_COMPLETION);
const QString Program = QStringLiteral(KRV_CTL_PROGRAM);

// Sets up what bash sets up before it calls a completion function, and prints the replies one a line.
const QString Driver = uR"bash(
source "$1" || exit 1
COMP_LINE=$2
COMP_POINT=${#COMP_LINE}
shift 2
COMP_WORDS=("$@")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
_krv512qx_ctl
((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}"
)bash"_s;

struct Run {
    int exitCode = -1;
    QString out;
    QString errors;
};

Run bash(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // printf %q quotes alike in every locale for the ASCII names asked for here.
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    process.setProcessEnvironment(environment);
    process.start(u"bash"_s, arguments);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool isBreak(const QString& piece) {
    return piece == u"="_s || piece == u":"_s;
}

// The replies, sorted, for a command line of the program's words as bash splits them: a word with = or :
// comes in pieces, the last is the one the cursor is at the end of.
QStringList replies(const QStringList& pieces) {
    const QStringList words = QStringList{Program} + pieces;
    QString line;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0 && !isBreak(words.at(i)) && !isBreak(words.at(i - 1)))
            line += u' ';
        line += words.at(i);
    }
    const Run run = bash(QStringList{u"-c"_s, Driver, u"bash"_s, Completion, line} + words);
    if (run.exitCode != 0 || !run.errors.isEmpty())
        return {u"failed: "_s + run.errors};
    QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

class CliCompletionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void isBashForTheProgram();
    void completes_data();
    void completes();

private:
    QTemporaryDir m_folder;
};

void CliCompletionTest::initTestCase() {
    QVERIFY(m_folder.isValid());
    for (const QString& name : {u"macros one.json"_s, u"other.txt"_s}) {
        QFile file(m_folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void CliCompletionTest::isBashForTheProgram() {
    const Run syntax = bash({u"-n"_s, Completion});
    QCOMPARE(syntax.exitCode, 0);
    QCOMPARE(syntax.errors, QString());
    const Run registered =
        bash({u"-c"_s, u"source \"$1\" && complete -p krv512qx-ctl"_s, u"bash"_s, Completion});
    QCOMPARE(registered.out, u"complete -F _krv512qx_ctl krv512qx-ctl\n"_s);
}

void CliCompletionTest::completes_data() {
    QTest::addColumn<QStringList>(
        "pieces"); // @DIR@ stands for a folder with "macros one.json" and "other.txt"
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("a command's first word") << QStringList{u"pro"_s} << QStringList{u"profile"_s};
    QTest::newRow("every first word")
        << QStringList{u""_s}
        << QStringList{u"battery"_s, u"buttons"_s, u"config"_s, u"diagnose"_s, u"factory-reset"_s,
                       u"info"_s,    u"list"_s,    u"macro"_s,  u"profile"_s};
    QTest::newRow("a group's words") << QStringList{u"profile"_s, u""_s}
                                     << QStringList{u"activate"_s, u"create"_s, u"delete"_s,
                                                    u"export"_s,   u"import"_s, u"link"_s,
                                                    u"list"_s,     u"rename"_s, u"unlink"_s};
    QTest::newRow("an option's value is no command word")
        << QStringList{u"--json"_s, u"--settings"_s, u"profile"_s, u"con"_s} << QStringList{u"config"_s};
    QTest::newRow("no operands") << QStringList{u"profile"_s, u"list"_s, u""_s} << QStringList();
    QTest::newRow("unknown words") << QStringList{u"frobnicate"_s, u""_s} << QStringList();

    QTest::newRow("a field") << QStringList{u"config"_s, u"set"_s, u"dpi1"_s}
                             << QStringList{u"dpi1_value="_s};
    QTest::newRow("a field after an assignment")
        << QStringList{u"config"_s, u"set"_s, u"dpi3_value"_s, u"="_s, u"5000"_s, u"sl"_s}
        << QStringList{u"sleep_light="_s};
    QTest::newRow("a field's value") << QStringList{u"config"_s, u"set"_s, u"dpi1_value"_s, u"="_s}
                                     << QStringList();

    QTest::newRow("function names, escaped")
        << QStringList{u"buttons"_s, u"set"_s, u"2"_s, u"Ctrl\\ +\\ S"_s}
        << QStringList{u"Ctrl\\ +\\ S"_s, u"Ctrl\\ +\\ Shift\\ +\\ Esc"_s};
    QTest::newRow("function names in an open quote")
        << QStringList{u"buttons"_s, u"set"_s, u"2"_s, u"\"Ctrl + S"_s}
        << QStringList{u"Ctrl + S"_s, u"Ctrl + Shift + Esc"_s};
    QTest::newRow("function name of the backslash key")
        << QStringList{u"buttons"_s, u"set"_s, u"2"_s, u"\\\\"_s} << QStringList{u"\\\\"_s};
    QTest::newRow("a macro") << QStringList{u"buttons"_s, u"set"_s, u"2"_s, u"mac"_s}
                             << QStringList{u"macro:"_s};
    QTest::newRow("the button is no function")
        << QStringList{u"buttons"_s, u"set"_s, u"mac"_s} << QStringList();
    QTest::newRow("options with = before the command")
        << QStringList{u"--simulate"_s, u"--fault"_s, u"latency"_s, u"="_s,  u"5"_s,
                       u"buttons"_s,    u"set"_s,     u"2"_s,       u"mac"_s}
        << QStringList{u"macro:"_s};

    QTest::newRow("options") << QStringList{u"info"_s, u"--s"_s}
                             << QStringList{u"--settings"_s, u"--simulate"_s};
    QTest::newRow("battery's own option") << QStringList{u"battery"_s, u"--w"_s} << QStringList{u"--watch"_s};
    QTest::newRow("battery's option as its operand")
        << QStringList{u"battery"_s, u""_s} << QStringList{u"--watch"_s};
    QTest::newRow("factory-reset's confirmation")
        << QStringList{u"factory-reset"_s, u""_s} << QStringList{u"--yes"_s};
    QTest::newRow("no command's option elsewhere") << QStringList{u"info"_s, u"--w"_s} << QStringList();
    QTest::newRow("after the end of the options")
        << QStringList{u"--"_s, u"config"_s, u"set"_s, u"--"_s} << QStringList();
    QTest::newRow("faults") << QStringList{u"--fault"_s, u""_s}
                            << QStringList{u"foreign"_s, u"latency="_s, u"silent"_s, u"unplug-after="_s};

    QTest::newRow("a file to import")
        << QStringList{u"macro"_s, u"import"_s, u"@DIR@/mac"_s} << QStringList{u"@DIR@/macros one.json"_s};
    QTest::newRow("a file to export to")
        << QStringList{u"profile"_s, u"export"_s, u"1"_s, u"@DIR@/o"_s} << QStringList{u"@DIR@/other.txt"_s};
    QTest::newRow("the profile is no file")
        << QStringList{u"profile"_s, u"export"_s, u"@DIR@/o"_s} << QStringList();
    QTest::newRow("a settings file") << QStringList{u"--settings"_s, u"@DIR@/"_s}
                                     << QStringList{u"@DIR@/macros one.json"_s, u"@DIR@/other.txt"_s};

    // The program's own listing of its virtual devices.
    QTest::newRow("devices") << QStringList{u"--simulate"_s, u"--device"_s, u""_s}
                             << QStringList{u"KRV512QX"_s, u"USB\\ DONGLE"_s};
    QTest::newRow("a device in an open quote")
        << QStringList{u"--simulate"_s, u"--device"_s, u"\"U"_s} << QStringList{u"USB DONGLE"_s};
}

void CliCompletionTest::completes() {
    QFETCH(QStringList, pieces);
    QFETCH(QStringList, expected);

    const QString folder = QDir(m_folder.path()).canonicalPath();
    pieces.replaceInStrings(u"@DIR@"_s, folder);
    expected.replaceInStrings(u"@DIR@"_s, folder);
    QCOMPARE(replies(pieces), expected);
}

QTEST_GUILESS_MAIN(CliCompletionTest)
#include "clicompletiontest.moc"
