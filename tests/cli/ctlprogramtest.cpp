/*
 * Runs the command line program as a child process with its simulated mouse, and checks the exit
 * code, the output, the error lines, the reports sent and what is left in the settings. Rig adds
 * the options for simulation, tracing and the settings file; finish() waits for the process and
 * sorts its error stream into messages and traced reports. Each run starts with a fresh virtual
 * mouse, while the settings folder lasts for the whole test. What one run leaves for the next is
 * therefore found in the settings and not in the mouse.
 */
#include "profilenames.h"
#include "protocol/buttonblock.h"
#include "protocol/commandframe.h"
#include "protocol/configurationblock.h"
#include "protocol/macromemoryimage.h"
#include "session/macrostore.h"
#include "session/profilerecord.h"
#include "session/profilestore.h"
#include "session/rules/profileexportfile.h"
#include "session/rules/profileimport.h"
#include "session/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using Qt::StringLiterals::operator""_s;

namespace {

const QString Program = QStringLiteral(KRV_CTL_PROGRAM);
const QString Product = u"KRV512QX"_s;
// The connection's initial reads: version, battery, buttons, configuration.
constexpr int InitialReads = 4;

// One run of the program: its exit, its output, the error lines and the reports it traced.
struct Run {
    // Stays -1 when the program crashed or did not end in time, so a comparison with any expected
    // exit code fails.
    int exitCode = -1;
    QByteArray out;
    QStringList errors;
    QList<QByteArray> sent;     // output reports, report id first
    QList<QByteArray> received; // input reports' data

    // What the command sent after connecting.
    QList<QByteArray> changes() const { return sent.mid(InitialReads); }
    // Output that is no JSON gives a null document, whose array() and object() are empty, so the
    // checks on its members fail.
    QJsonDocument json() const { return QJsonDocument::fromJson(out); }
};

Run finish(QProcess& process) {
    Run run;
    // Gives the program up to 60 seconds. On a timeout or a crash the untouched Run goes back,
    // without output or messages.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    // Trace lines and messages share the error stream and are told apart by their first two
    // characters. "> 0a10" becomes the sent bytes 0x0a and 0x10; a line with neither mark is a
    // message.
    for (const QByteArray& line : process.readAllStandardError().split('\n')) {
        if (line.startsWith("> "))
            run.sent.append(QByteArray::fromHex(line.mid(2)));
        else if (line.startsWith("< "))
            run.received.append(QByteArray::fromHex(line.mid(2)));
        else if (!line.isEmpty())
            run.errors.append(QString::fromUtf8(line));
    }
    return run;
}

// Turns traced bytes back into a frame, so that single fields can be read with byteAt(). The first
// two bytes go through the constructor and the rest is copied from offset 2 on, so at least two
// bytes are needed.
CommandFrame framed(const QByteArray& bytes) {
    CommandFrame frame(quint8(bytes.at(0)), quint8(bytes.at(1)));
    frame.setBytes(2, bytes.mid(2));
    return frame;
}

// The virtual mouse and receiver, with one settings file for every run of a test.
class Rig {
public:
    QString settingsFile() const { return m_dir.filePath(u"settings.json"_s); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // Ends in a slash, so putting it in place of the "@" in "@macros.json" gives a full path.
    QString folder() const { return m_dir.path() + u'/'; }

    // Returns while the program is still starting, which lets a test have several run at once. The
    // caller keeps the process alive until finish() has read it.
    void start(QProcess& process, const QStringList& arguments) const {
        process.start(Program, programArguments(arguments));
    }

    // A run that can write no byte to any file, as on a full disk.
    Run runOnFullDisk(const QStringList& arguments) const {
        QProcess process;
        // A file size limit of 0 makes writes to files fail. The signal that goes with the limit
        // would kill the program, so it is ignored, and that setting survives exec. The second
        // "bash" fills $0, so that "$@" starts with the program. Output and trace go through
        // pipes, which the limit does not touch.
        process.start(u"bash"_s,
                      QStringList{u"-c"_s, u"trap '' XFSZ; ulimit -f 0; exec \"$@\""_s, u"bash"_s, Program} +
                          programArguments(arguments));
        return finish(process);
    }

    Run run(const QStringList& arguments) const {
        QProcess process;
        start(process, arguments);
        return finish(process);
    }

    // Replaces a file of that name. The content is on disk when the function returns, because the
    // local QFile closes as it goes out of scope.
    void write(const QString& name, const QByteArray& content) const {
        QFile out(file(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    template <typename Record> QList<Record> stored(const QString& key) const {
        QList<Record> records;
        // A store opened afresh for each call shows what the program has written since the last
        // one. A missing key or a text that does not parse gives an empty list.
        const auto text = SettingsStore(settingsFile()).get(key);
        for (const QJsonValue& value : QJsonDocument::fromJson(text.value_or(QString()).toUtf8()).array())
            records.append(Record::fromJson(value.toObject()));
        return records;
    }

    QList<ProfileRecord> profiles() const { return stored<ProfileRecord>(ProfileStore::storageKey(Product)); }
    QList<MacroRecord> macros() const { return stored<MacroRecord>(MacroStore::storageKey(Product)); }

    // The file of the settings folder that holds the key.
    QString settingsFileOf(const QString& key) const { return SettingsStore(settingsFile()).filePathOf(key); }

    // Every file of the settings folder, named.
    QByteArray settingsBytes() const {
        const QDir folder(SettingsStore(settingsFile()).folder());
        QByteArray bytes;
        // The fixed order and the names make two snapshots comparable: a file that was added,
        // removed or renamed shows up as well as a changed one.
        for (const QString& name : folder.entryList({u"*.json"_s}, QDir::Files, QDir::Name)) {
            QFile in(folder.filePath(name));
            // A file that cannot be opened adds just its name.
            bytes += name.toUtf8() + '\n' + (in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray());
        }
        return bytes;
    }

private:
    QStringList programArguments(const QStringList& arguments) const {
        // The options stand before the command. Without --trace the lists of sent and received
        // reports in Run would stay empty.
        return QStringList{u"--simulate"_s, u"--trace"_s, u"--settings"_s, settingsFile()} + arguments;
    }

    QTemporaryDir m_dir;
};

// A FIFO, a folder or a link to a FIFO, made at the path; false when the system would not.
bool makeSpecialFile(const QString& kind, const QString& path) {
    if (kind == u"folder")
        return QDir().mkdir(path);
    // For a link the FIFO is made beside it: with the path "special" the FIFO is "special.fifo"
    // and "special" points to it.
    const QString fifo = kind == u"fifo" ? path : path + u".fifo"_s;
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
        return false;
    return kind == u"fifo" || QFile::link(fifo, path);
}

QByteArray macroFile() {
    // One macro with five actions and one with none. The empty one must be stored too, so each
    // import adds two records.
    return R"([
        {"name": "Hello", "type": 2, "actions": [
            {"type": 1, "webCode": "KeyH", "action": "keydown"}, {"type": 2, "delay": 300},
            {"type": 1, "webCode": "KeyH", "action": "keyup"}, {"type": 3, "webCode": "2", "action": "mousedown"},
            {"type": 3, "webCode": "2", "action": "mouseup"}]},
        {"name": "Nothing", "type": 0, "actions": []}
    ])";
}

} // namespace

class CtlProgramTest : public QObject {
    Q_OBJECT

private slots:
    void helpForTheProgramAndEveryCommand();
    void listsAndReadsTheMouse();
    void dpiChangeGoesToProfileAndMouse();
    void buttonAssignmentGoesToProfileAndMouse();
    void macroImportWritesTheWholeMemoryThenCommits();
    void severalProgramsAtOnceLoseNoUpdate();
    void profileActivationSendsButtonsThenConfiguration();
    void factoryResetSendsConfigurationThenButtons();
    void textOutputShowsControlCharactersEscaped();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void seventhProfileIsRefused();
    void deviceThatIsNotThere();
    void faultsOfTheVirtualMouse_data();
    void faultsOfTheVirtualMouse();
    void unreadableSettingsAreKeptAside();
    void settingsWithOneBadMemberKeepTheRest();
    void storedListsThatDoNotParseAreKeptAside_data();
    void storedListsThatDoNotParseAreKeptAside();
    void changesThatDoNotReachTheDiskAreErrors_data();
    void changesThatDoNotReachTheDiskAreErrors();
    void filesMovedThroughAreOnlyRegularFiles_data();
    void filesMovedThroughAreOnlyRegularFiles();
    void twoProgramsChangingProfilesLoseNothing();
};

void CtlProgramTest::helpForTheProgramAndEveryCommand() {
    Rig rig;
    const Run program = rig.run({u"--help"_s});
    QCOMPARE(program.exitCode, 0);
    QVERIFY(program.out.startsWith("Usage: krv512qx-ctl [options] COMMAND"));
    QVERIFY(program.out.contains("  --fault FAULT        with --simulate"));
    // Help is printed without even the simulated mouse being read.
    QVERIFY(program.sent.isEmpty());
    // --help wins over the missing FIELD=VALUE, which would otherwise be a usage error.
    const Run command = rig.run({u"config"_s, u"set"_s, u"--help"_s});
    QCOMPARE(command.exitCode, 0);
    QVERIFY(command.out.startsWith("Usage: krv512qx-ctl [options] config set FIELD=VALUE ..."));
    QVERIFY(command.out.contains("dpi1_value .. dpi6_value"));
    QVERIFY(command.errors.isEmpty());
}

void CtlProgramTest::listsAndReadsTheMouse() {
    Rig rig;
    const Run list = rig.run({u"--json"_s, u"list"_s});
    QCOMPARE(list.exitCode, 0);
    const QJsonArray devices = list.json().array();
    // The simulated bus holds a cabled mouse and a receiver. The cabled one comes first, and the
    // runs without --device work on it.
    QCOMPARE(devices.size(), 2);
    QCOMPARE(devices.at(0).toObject().value(u"connection"_s).toString(), u"cable"_s);
    QCOMPARE(devices.at(1).toObject().value(u"productName"_s).toString(), u"USB DONGLE"_s);

    const Run info = rig.run({u"--device"_s, u"USB DONGLE"_s, u"--json"_s, u"info"_s});
    QCOMPARE(info.exitCode, 0);
    const QJsonObject facts = info.json().object();
    QCOMPARE(facts.value(u"connection"_s).toString(), u"receiver"_s);
    QCOMPARE(facts.value(u"firmware"_s).toString(), u"1.0.1"_s);
    QCOMPARE(facts.value(u"battery"_s).toInt(), 80);
    // Every report traced whole: output reports of 64 bytes with their report id, replies after them.
    QCOMPARE(info.sent.size(), InitialReads);
    for (const QByteArray& report : info.sent)
        QCOMPARE(report.size(), CommandFrame::Size);
    // One reply for each request, in the same order, so the first reply belongs to the version
    // read. Received data comes without a report id, which puts the command code at index 0.
    QCOMPARE(info.received.size(), InitialReads);
    QCOMPARE(quint8(info.received.at(0).at(0)), CommandFrame::Version);

    // One line, for a status bar.
    const Run battery = rig.run({u"--json"_s, u"battery"_s});
    QCOMPARE(battery.exitCode, 0);
    // Compared byte for byte, so the JSON is compact and ends in exactly one line break.
    QCOMPARE(battery.out, QByteArray(R"({"battery":80,"charging":false})") + '\n');

    const Run text = rig.run({u"config"_s, u"get"_s});
    QCOMPARE(text.exitCode, 0);
    QVERIFY(text.out.contains("dpi_index        1\n"));
    QVERIFY(text.out.contains("dpi6_value       12000\n"));
}

void CtlProgramTest::dpiChangeGoesToProfileAndMouse() {
    Rig rig;
    const Run run = rig.run({u"--json"_s, u"config"_s, u"set"_s, u"dpi3_value=5000"_s, u"sleep_light=0"_s});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors.join(u'\n')));

    // The shown levels stay sorted and the changed level is the one in use, as on the DPI tab.
    MouseConfig expected = rig.profiles().at(0).defaultConfig;
    // Setting the third of 800, 1200, 1600, 3200, 6400 and 12000 to 5000 and sorting gives 800,
    // 1200, 3200, 5000, 6400 and 12000. The new value ends up as dpi4, and dpi_index counts from
    // 0, so it is 3.
    QCOMPARE(expected.dpi4_value, 5000);
    QCOMPARE(expected.dpi3_value, 3200);
    QCOMPARE(expected.dpi_index, 3);
    QCOMPARE(expected.sleep_light, 0);
    // The printed JSON, the stored profile and the block sent to the mouse must all describe the
    // same configuration.
    QCOMPARE(run.json().object(), expected.toJson());
    // The block is read again first, so that a change made elsewhere since the connect is kept.
    QCOMPARE(run.changes(), (QList<QByteArray>{ConfigurationBlock::readRequest().bytes(),
                                               ConfigurationBlock::encode(expected).bytes()}));
}

void CtlProgramTest::buttonAssignmentGoesToProfileAndMouse() {
    Rig rig;
    const Run run = rig.run({u"buttons"_s, u"set"_s, u"2"_s, u"Ctrl + C"_s});
    QCOMPARE(run.exitCode, 0);
    // Shown by what the bytes do; stored under the name it was given.
    QVERIFY(run.out.contains("2      middle    16/1/6/0   Copy\n"));

    const QList<MouseKey> stored = rig.profiles().at(0).mouseKeys;
    // The name is looked up and stored as its four bytes. The typed name is kept beside them,
    // although the output shows another name for the same bytes.
    QCOMPARE(stored.at(2).function(), (ButtonFunction{16, 1, 6, 0}));
    QCOMPARE(stored.at(2).keyName, u"Ctrl + C"_s);
    QCOMPARE(run.changes(),
             (QList<QByteArray>{ButtonBlock::readRequest().bytes(), ButtonBlock::encode(stored).bytes()}));
    // Button 2 has four bytes from offset 16 on: the type and then its three codes. Written out
    // here, they check the encoding without using encode() again. The length is given because the
    // last byte is zero and would otherwise end the text.
    QCOMPARE(run.changes().at(1).mid(16, 4), QByteArray("\x10\x01\x06\x00", 4));
}

void CtlProgramTest::macroImportWritesTheWholeMemoryThenCommits() {
    Rig rig;
    rig.write(u"macros.json"_s, macroFile());
    QCOMPARE(rig.run({u"macro"_s, u"import"_s, rig.file(u"macros.json"_s)}).exitCode, 0);
    // A second import appends, and the mouse is given the whole list again.
    const Run run = rig.run({u"macro"_s, u"import"_s, rig.file(u"macros.json"_s)});
    QCOMPARE(run.exitCode, 0);

    const QList<MacroRecord> stored = rig.macros();
    // Two macros from each import. Index 2 is therefore the first macro of the second import.
    QCOMPARE(stored.size(), 4);
    QCOMPARE(stored.at(2).name, u"Hello"_s);
    const QByteArray image = std::get<QByteArray>(MacroMemoryImage::build(stored));

    QList<QByteArray> frames = run.changes();
    // At least two pieces and the commit; with a single piece the offsets below would prove
    // nothing.
    QVERIFY(frames.size() >= 3);
    // Takes the commit off the list, so that all that remains has to be a piece of the memory.
    QCOMPARE(frames.takeLast(), CommandFrame::commitMacroMemory().bytes());
    QByteArray written;
    for (const QByteArray& piece : frames) {
        const CommandFrame frame = framed(piece);
        QCOMPARE(frame.byteAt(1), quint8(CommandFrame::WriteMacroMemory));
        const int length = frame.byteAt(4);
        // The offset is stored low byte first: bytes 0x38 and 0x01 give 0x138, or 312. Because it
        // has to equal what was collected so far, the pieces must start at 0 and follow one
        // another without a gap or an overlap.
        QCOMPARE(frame.byteAt(5) | frame.byteAt(6) << 8, written.size());
        // Byte 4 holds the number of data bytes and the data start at byte 8. What follows them in
        // the frame is padding and must not be collected.
        written += piece.mid(8, length);
    }
    QCOMPARE(written, image);
    QVERIFY(run.out.contains("2      5        Hold down to the loop  Hello\n"));
}

void CtlProgramTest::severalProgramsAtOnceLoseNoUpdate() {
    Rig rig;
    rig.write(u"macros.json"_s, macroFile());
    // Taken from the file's text, so that the expected total follows when macros are added to it.
    const int macrosPerFile = int(QJsonDocument::fromJson(macroFile()).array().size());
    std::vector<std::unique_ptr<QProcess>> programs;
    // Starts a program and does not wait, so the four creations and three imports overlap on the
    // same settings folder.
    const auto launch = [&](const QStringList& arguments) {
        // A QProcess can be neither copied nor moved, so the vector holds pointers.
        programs.push_back(std::make_unique<QProcess>());
        rig.start(*programs.back(), arguments);
    };
    const QStringList names{u"Aim"_s, u"Build"_s, u"Climb"_s, u"Drive"_s};
    for (const QString& name : names)
        launch({u"profile"_s, u"create"_s, name});
    for (int i = 0; i < 3; ++i)
        launch({u"macro"_s, u"import"_s, rig.file(u"macros.json"_s)});
    // This program changes a setting of its own meanwhile, as the configurator would.
    SettingsStore own(rig.settingsFile());
    // The last round has i = 39, which is odd, so the value left at the end is en_US.
    for (int i = 0; i < 40; ++i)
        own.set(u"language"_s, i % 2 == 0 ? u"zh_CN"_s : u"en_US"_s);

    for (const std::unique_ptr<QProcess>& program : programs) {
        const Run run = finish(*program);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors.join(u'\n')));
    }
    const QStringList stored = profileNames(rig.profiles());
    for (const QString& name : names)
        QVERIFY2(stored.contains(name), qPrintable(stored.join(u", "_s)));
    // The four new names and the profile that was there from the start, five in all. The exact
    // number also rules out a profile stored twice.
    QCOMPARE(stored.size(), names.size() + 1);
    // Three imports of two macros make six. An import that wrote back a list it had read too early
    // would lose another's two.
    QCOMPARE(rig.macros().size(), 3 * macrosPerFile);
    QCOMPARE(SettingsStore(rig.settingsFile()).get(u"language"_s), u"en_US"_s);
}

void CtlProgramTest::profileActivationSendsButtonsThenConfiguration() {
    Rig rig;
    // A profile that differs from the mouse's: another function on the backward button, no sleep.
    ProfileRecord game = ProfileStore::defaultProfiles().at(0);
    game.name = u"Game"_s;
    // Must differ from the mouse's own assignment, or the buttons frame would look the same
    // whichever profile had been sent.
    game.mouseKeys[3].setFunction({16, 1, 6, 0});
    game.defaultConfig.sleep_light = 0;
    rig.write(u"game.json"_s, ProfileExportFile::content(Product, game));
    // The import adds the profile as number 1 without putting it in use, which leaves the
    // activation below something to do.
    QCOMPARE(rig.run({u"profile"_s, u"import"_s, rig.file(u"game.json"_s)}).exitCode, 0);

    const Run run = rig.run({u"profile"_s, u"activate"_s, u"1"_s});
    QCOMPARE(run.exitCode, 0);
    const QList<ProfileRecord> stored = rig.profiles();
    QVERIFY(!stored.at(0).active);
    QVERIFY(stored.at(1).active);
    // Activation sends both blocks whole from the stored profile and, unlike a single change, does
    // not read them again first.
    const QList<QByteArray> expected{ButtonBlock::encode(game.mouseKeys).bytes(),
                                     ConfigurationBlock::encode(game.defaultConfig).bytes()};
    QCOMPARE(run.changes(), expected);
    QVERIFY(run.out.contains("1      *       Game\n"));

    // Exported as the configurator exports it.
    QCOMPARE(rig.run({u"profile"_s, u"export"_s, u"1"_s, rig.file(u"out.json"_s)}).exitCode, 0);
    QFile exported(rig.file(u"out.json"_s));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    // The file must match what the shared export code makes of the stored record, byte for byte.
    QCOMPARE(exported.readAll(), ProfileExportFile::content(Product, rig.profiles().at(1)));

    // The profile in use is not sent again.
    const Run again = rig.run({u"profile"_s, u"activate"_s, u"1"_s});
    QCOMPARE(again.exitCode, 0);
    // Only the initial reads were sent. The stored active flag is enough to tell that there is
    // nothing to do.
    QVERIFY(again.changes().isEmpty());
}

void CtlProgramTest::factoryResetSendsConfigurationThenButtons() {
    Rig rig;
    const Run run = rig.run({u"factory-reset"_s, u"--yes"_s});
    QCOMPARE(run.exitCode, 0);
    const ProfileRecord current = rig.profiles().at(0);
    const MouseConfig& factory = current.defaultConfig;
    QCOMPARE(factory.dpi_index, 1);
    // Written out as numbers, so that a wrong table of factory values cannot confirm itself.
    QCOMPARE((QList<int>{factory.dpi1_value, factory.dpi2_value, factory.dpi3_value, factory.dpi4_value,
                         factory.dpi5_value, factory.dpi6_value}),
             (QList<int>{800, 1200, 1600, 3200, 6400, 12000}));
    QCOMPARE(current.mouseKeys.at(2).function(), (ButtonFunction{32, 4, 0, 0}));
    // The configuration goes out as a full block, but the buttons have a reset frame of their own
    // and no list of assignments. The stored profile must still hold the factory buttons. The
    // order is the reverse of an activation's.
    const QList<QByteArray> expected{ConfigurationBlock::encode(factory).bytes(),
                                     ButtonBlock::resetFrame().bytes()};
    QCOMPARE(run.changes(), expected);
}

void CtlProgramTest::textOutputShowsControlCharactersEscaped() {
    Rig rig;
    // A rename takes any name, and another program may store any macro name.
    const QString title = u"\x1b]0;owned\x07\x1b[2J"_s;
    // A control character appears as a backslash, an x and two hexadecimal digits: the one byte
    // 0x1b becomes the four characters \x1b.
    const QString shownTitle = u"\\x1b]0;owned\\x07\\x1b[2J"_s;
    QCOMPARE(rig.run({u"profile"_s, u"create"_s, u"Game"_s}).exitCode, 0);
    QCOMPARE(rig.run({u"profile"_s, u"rename"_s, u"1"_s, title}).exitCode, 0);
    // Holds characters from below the space, 0x7f, one from 0x80 to 0x9f and an accented letter.
    // The letter has to come through unchanged while the others are escaped.
    const MacroRecord macro{u"M\r\n\x7f\x9b\t\u00e9"_s, 0, {}};
    // Written straight to the settings, because a macro import refuses names with control
    // characters.
    SettingsStore(rig.settingsFile())
        .set(MacroStore::storageKey(Product),
             QString::fromUtf8(QJsonDocument(QJsonArray{macro.toJson()}).toJson(QJsonDocument::Compact)));
    const QString shownMacro = u"M\\x0d\\x0a\\x7f\\x9b\\x09\u00e9"_s;

    // A failed check leaves just this lambda, but it still counts against the test.
    const auto showsEscaped = [](const Run& run, const QString& shown) {
        QCOMPARE(run.exitCode, 0);
        const QString text = QString::fromUtf8(run.out);
        QVERIFY2(text.contains(shown), qPrintable(text));
        // Besides the expected name, the whole output is searched. Of all control characters only
        // the line break may appear, so a raw tab fails as well.
        for (const QChar c : text)
            QVERIFY2(c == u'\n' || (c >= u' ' && c != u'\x7f' && (c < u'\x80' || c > u'\x9f')),
                     qPrintable(text));
    };
    showsEscaped(rig.run({u"profile"_s, u"list"_s}), shownTitle);
    showsEscaped(rig.run({u"macro"_s, u"list"_s}), shownMacro);
    showsEscaped(rig.run({u"macro"_s, u"show"_s, u"0"_s}), shownMacro);
    // The buttons as the mouse now has them, the macro's name among them.
    showsEscaped(rig.run({u"buttons"_s, u"set"_s, u"4"_s, u"macro:0"_s}), shownMacro);

    // Messages that quote what was typed.
    const Run refused = rig.run({u"buttons"_s, u"set"_s, u"1"_s, title});
    QCOMPARE(refused.exitCode, 1);
    // The error stream escapes what was typed in the same way as the normal output.
    QCOMPARE(refused.errors, QStringList{u"krv512qx-ctl: unknown function '"_s + shownTitle +
                                         u"'; give a catalogue name, macro:N or TYPE/CODE1/CODE2/CODE3"_s});

    // JSON keeps the names as they are.
    const Run json = rig.run({u"--json"_s, u"profile"_s, u"list"_s});
    // Parsing the JSON gives back the exact name, as JSON has its own escapes for control
    // characters.
    QCOMPARE(json.json().array().at(1).toObject().value(u"name"_s).toString(), title);
}

void CtlProgramTest::refusalsChangeNothing_data() {
    // A leading "@" in an argument, and any "@" in a message, stands for the test's folder, which
    // is not known yet when the rows are made.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // The first field is valid. One unknown field must refuse the whole command, so sleep_light is
    // not changed either.
    QTest::newRow("unknown field") << QStringList{u"config"_s, u"set"_s, u"sleep_light=5"_s, u"colour=1"_s}
                                   << u"unknown field colour; see config set --help"_s;
    // 100 is the highest value allowed, so 101 is the first one beyond it.
    QTest::newRow("out-of-range value") << QStringList{u"config"_s, u"set"_s, u"sleep_light=101"_s}
                                        << u"sleep_light=101: out of range, allowed: 0 to 100"_s;
    QTest::newRow("polling rate on the cable")
        << QStringList{u"config"_s, u"set"_s, u"report_rate=0"_s}
        << u"report_rate=0: on the cable the mouse always polls at 1000 "
           "Hz; connect it through the receiver to change the polling "
           "rate"_s;
    QTest::newRow("left button") << QStringList{u"buttons"_s, u"set"_s, u"0"_s, u"copy"_s}
                                 << u"the left button cannot be changed, so that the mouse always keeps a "
                                    "primary button"_s;
    QTest::newRow("unknown function") << QStringList{u"buttons"_s, u"set"_s, u"1"_s, u"teleport"_s}
                                      << u"unknown function 'teleport'; give a catalogue name, macro:N or "
                                         "TYPE/CODE1/CODE2/CODE3"_s;
    QTest::newRow("profile file not JSON")
        << QStringList{u"profile"_s, u"import"_s, u"@garbage.json"_s}
        << u"@garbage.json: the file is not a JSON text, or holds only null"_s;
    QTest::newRow("profile file of another product")
        << QStringList{u"profile"_s, u"import"_s, u"@dongle.json"_s}
        << u"@dongle.json: the file was exported for another product"_s;
    QTest::newRow("macro file not a list") << QStringList{u"macro"_s, u"import"_s, u"@object.json"_s}
                                           << u"@object.json: the file is not a JSON array of macros"_s;
    // The virtual mouse reports firmware 1.0.1, which is what makes type 4 a refusal here.
    QTest::newRow("macro type the firmware cannot play")
        << QStringList{u"macro"_s, u"import"_s, u"@sametype.json"_s}
        << u"@sametype.json: macro type 4 needs firmware 2.0.0 or later; the mouse has 1.0.1"_s;
    // If the message were filled in by one arg() call after another, the %2 in the path would be
    // taken for the next placeholder.
    QTest::newRow("a path that looks like a placeholder")
        << QStringList{u"macro"_s, u"import"_s, u"@type%2.json"_s}
        << u"@type%2.json: macro type 4 needs firmware 2.0.0 or later; the mouse has 1.0.1"_s;
    QTest::newRow("missing file") << QStringList{u"macro"_s, u"import"_s, u"@absent.json"_s}
                                  << u"cannot read @absent.json: No such file or directory"_s;
    QTest::newRow("onboard profile") << QStringList{u"profile"_s, u"rename"_s, u"0"_s, u"Mine"_s}
                                     << u"the onboard profile cannot be renamed or deleted"_s;
    // Relies on the set-up in the test function, which puts profile 1 in use.
    QTest::newRow("profile in use") << QStringList{u"profile"_s, u"delete"_s, u"1"_s}
                                    << u"the profile in use cannot be deleted; activate another one first"_s;
    QTest::newRow("profile name")
        << QStringList{u"profile"_s, u"create"_s, u"a:b"_s}
        << u"the profile name cannot hold < > : \" / \\ | ? * or control characters"_s;
    QTest::newRow("taken profile name")
        << QStringList{u"profile"_s, u"create"_s, u"Game"_s} << u"a profile named 'Game' exists already"_s;
    QTest::newRow("no such macro") << QStringList{u"macro"_s, u"delete"_s, u"0"_s}
                                   << u"there is no macro 0; 'macro list' lists them"_s;
    QTest::newRow("usage") << QStringList{u"profile"_s, u"rename"_s, u"1"_s}
                           << u"usage: krv512qx-ctl [options] profile rename N NAME"_s;

    // Imports that the mouse would play as something else.
    QTest::newRow("unknown key code")
        << QStringList{u"macro"_s, u"import"_s, u"@unknownkey.json"_s}
        << u"@unknownkey.json: macro 1 (\"Keys\") of the file: action 1: \"KeyZZZ\" is not a known key code"_s;
    QTest::newRow("mouse button 99")
        << QStringList{u"macro"_s, u"import"_s, u"@button99.json"_s}
        << u"@button99.json: macro 0 (\"Clicks\") of the file: action 0: mouse button \"99\" is not one of "
           "0, 1, 2, 3, 4"_s;
    // The codes are numbers here and not texts. The press with 4 passes, the delay is action 1,
    // and the release with -5 is refused as action 2.
    QTest::newRow("mouse button -5")
        << QStringList{u"macro"_s, u"import"_s, u"@buttonminus.json"_s}
        << u"@buttonminus.json: macro 0 (\"Clicks\") of the file: action 2: mouse button \"-5\" is not one "
           "of 0, 1, 2, 3, 4"_s;
    // The letters A to U are 21 characters, one more than allowed.
    QTest::newRow("macro name too long")
        << QStringList{u"macro"_s, u"import"_s, u"@longname.json"_s}
        << u"@longname.json: macro 0 (\"ABCDEFGHIJKLMNOPQRSTU\") of the file: the name must be 1 to 20 "
           "characters long"_s;
    // The message quotes the name with its control characters escaped, so the refusal itself
    // cannot disturb a terminal.
    QTest::newRow("macro name with control characters")
        << QStringList{u"macro"_s, u"import"_s, u"@controlname.json"_s}
        << u"@controlname.json: macro 0 (\"Hi\\x1b[2J\\x00\\x0d\\x0a\") of the file: the name cannot hold "
           "control characters"_s;

    // Messages that say what is wrong.
    QTest::newRow("value beyond any field's range")
        << QStringList{u"config"_s, u"set"_s, u"dpi1_value=99999999999"_s}
        << u"dpi1_value=99999999999: out of range; the model's DPI range is 200 to 12000"_s;
    // 256 is the first number that does not fit in a byte. It must be refused and not cut to 0.
    QTest::newRow("byte above 255") << QStringList{u"buttons"_s, u"set"_s, u"4"_s, u"256/0/0/0"_s}
                                    << u"TYPE 256 is out of range: each of TYPE/CODE1/CODE2/CODE3 is a byte, "
                                       "0 to 255"_s;
    QTest::newRow("negative byte") << QStringList{u"buttons"_s, u"set"_s, u"4"_s, u"16/0/-16/0"_s}
                                   << u"CODE2 -16 is out of range: each of TYPE/CODE1/CODE2/CODE3 is a byte, "
                                      "0 to 255"_s;
    // The argument begins with a minus sign, yet it has to be read as a function with a bad byte
    // and not as an option.
    QTest::newRow("negative first byte") << QStringList{u"buttons"_s, u"set"_s, u"4"_s, u"-16/0/0/0"_s}
                                         << u"TYPE -16 is out of range: each of TYPE/CODE1/CODE2/CODE3 is a "
                                            "byte, 0 to 255"_s;
    QTest::newRow("profile file above 1 MiB") << QStringList{u"profile"_s, u"import"_s, u"@big.json"_s}
                                              << u"@big.json: the file is larger than 1 MiB"_s;
    QTest::newRow("macro file above 1 MiB") << QStringList{u"macro"_s, u"import"_s, u"@bigmacros.json"_s}
                                            << u"@bigmacros.json: the file is larger than 1 MiB"_s;
}

// Each row runs against the same prepared folder with all the files, and its refusal must leave
// exit code 1, one message, no output, no change on the mouse and the same stored lists.
void CtlProgramTest::refusalsChangeNothing() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    Rig rig;
    rig.write(u"garbage.json"_s, "{\"deviceModel\": ");
    rig.write(u"dongle.json"_s,
              ProfileExportFile::content(u"USB DONGLE"_s, ProfileStore::defaultProfiles().at(0)));
    rig.write(u"object.json"_s, R"({"name": "Hello", "type": 0, "actions": []})");
    rig.write(u"sametype.json"_s, R"([{"name": "Hello", "type": 4, "actions": []}])");
    rig.write(u"type%2.json"_s, R"([{"name": "Hello", "type": 4, "actions": []}])");
    // The valid first macro makes the faulty one number 1, and its valid first action makes the
    // faulty action number 1. This shows that the message counts both from 0.
    rig.write(u"unknownkey.json"_s, R"([{"name": "Empty", "type": 0, "actions": []},
        {"name": "Keys", "type": 0, "actions": [{"type": 1, "webCode": "KeyA", "action": "keydown"},
                                                {"type": 1, "webCode": "KeyZZZ", "action": "keyup"}]}])");
    rig.write(u"button99.json"_s, R"([{"name": "Clicks", "type": 0, "actions": [
        {"type": 3, "webCode": "99", "action": "mousedown"}]}])");
    rig.write(u"buttonminus.json"_s, R"([{"name": "Clicks", "type": 0, "actions": [
        {"type": 3, "webCode": 4, "action": "mousedown"}, {"type": 2, "delay": 20},
        {"type": 3, "webCode": -5, "action": "mouseup"}]}])");
    rig.write(u"longname.json"_s, R"([{"name": "ABCDEFGHIJKLMNOPQRSTU", "type": 0, "actions": []}])");
    // In the raw string these are JSON escapes. After parsing, the name holds a real escape
    // character, a zero character and a line end.
    rig.write(u"controlname.json"_s, R"([{"name": "Hi\u001b[2J\u0000\r\n", "type": 0, "actions": []}])");
    // An exported profile that would read well but for its size.
    rig.write(u"big.json"_s, ProfileExportFile::content(Product, ProfileStore::defaultProfiles().at(0)) +
                                 QByteArray(MaxImportFileSize, ' '));
    // The blanks after the array are allowed in JSON, so the size is the only thing wrong with the
    // file.
    rig.write(u"bigmacros.json"_s, macroFile() + QByteArray(MaxImportFileSize, ' '));
    // A second profile in use, so that deleting it is the only refusal. It copies the profile the mouse was
    // read into, as every run's fresh virtual mouse reads into the profile in use.
    QCOMPARE(rig.run({u"info"_s}).exitCode, 0);
    QCOMPARE(rig.run({u"profile"_s, u"create"_s, u"Game"_s}).exitCode, 0);
    QCOMPARE(rig.run({u"profile"_s, u"activate"_s, u"1"_s}).exitCode, 0);
    // Taken after the set-up runs, so a difference found later can only come from the refused
    // command.
    const QList<ProfileRecord> profiles = rig.profiles();
    // The raw text is kept, and an unset key counts as empty. A list that was merely written out
    // anew in another form would be noticed.
    const QByteArray macros =
        SettingsStore(rig.settingsFile()).get(MacroStore::storageKey(Product)).value_or(QString()).toUtf8();

    for (QString& argument : arguments) {
        if (argument.startsWith(u'@'))
            argument = rig.file(argument.mid(1));
    }
    // The folder's path ends in a slash, so "@big.json" becomes the full path that the program was
    // given.
    message.replace(u"@"_s, rig.folder());
    const Run run = rig.run(arguments);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errors, QStringList{u"krv512qx-ctl: "_s + message});
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.changes().isEmpty());
    QCOMPARE(rig.profiles(), profiles);
    QCOMPARE(
        SettingsStore(rig.settingsFile()).get(MacroStore::storageKey(Product)).value_or(QString()).toUtf8(),
        macros);
}

void CtlProgramTest::seventhProfileIsRefused() {
    Rig rig;
    // The profile that exists from the start counts as the first. With a limit of 6 the loop
    // creates P2 to P6, five profiles, each in a run of its own.
    for (int number = 2; number <= ProfileStore::MaxProfiles; ++number)
        QCOMPARE(rig.run({u"profile"_s, u"create"_s, u"P"_s + QString::number(number)}).exitCode, 0);
    QCOMPARE(rig.profiles().size(), ProfileStore::MaxProfiles);
    rig.write(u"more.json"_s, ProfileExportFile::content(Product, ProfileStore::defaultProfiles().at(0)));

    const Run created = rig.run({u"profile"_s, u"create"_s, u"P7"_s});
    QCOMPARE(created.exitCode, 1);
    QCOMPARE(created.errors,
             QStringList{u"krv512qx-ctl: there are 6 profiles already, the most there can be"_s});
    // An import adds a profile as well, so it has to meet the same limit as a creation.
    const Run imported = rig.run({u"profile"_s, u"import"_s, rig.file(u"more.json"_s)});
    QCOMPARE(imported.exitCode, 1);
    QVERIFY(imported.errors.at(0).endsWith(u"there are 6 profiles already, the most there can be"_s));
    QCOMPARE(rig.profiles().size(), ProfileStore::MaxProfiles);
}

void CtlProgramTest::deviceThatIsNotThere() {
    Rig rig;
    const Run run = rig.run({u"--device"_s, u"KRV999"_s, u"info"_s});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.errors,
             QStringList{u"krv512qx-ctl: no device named \"KRV999\"; found \"KRV512QX\", \"USB DONGLE\""_s});
    // The name is compared with the devices found before any of them is read, so not even the
    // initial reads were sent.
    QVERIFY(run.sent.isEmpty());
}

void CtlProgramTest::faultsOfTheVirtualMouse_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // what the one error line says; empty: no error line

    const QStringList info{u"info"_s};
    const QStringList configSet{u"config"_s, u"set"_s, u"sleep_light=3"_s};
    const QStringList macroImport{u"macro"_s, u"import"_s, u"@macros.json"_s};
    const QStringList profileActivate{u"profile"_s, u"activate"_s, u"1"_s};
    // The three messages tell apart a mouse that does not answer, a device lost during the initial
    // reads and one lost after them.
    const QString silent =
        u"the mouse did not answer; is it switched on and, through the receiver, in range?"_s;
    const QString readGone =
        u"the device went away while the mouse was being read; is it still plugged in?"_s;
    const QString changeGone =
        u"the device went away before everything reached the mouse; is it still plugged in?"_s;

    QTest::newRow("silent: info") << u"silent"_s << info << 3 << silent;
    QTest::newRow("silent: config set") << u"silent"_s << configSet << 3 << silent;
    QTest::newRow("silent: macro import") << u"silent"_s << macroImport << 3 << silent;
    QTest::newRow("silent: profile activate") << u"silent"_s << profileActivate << 3 << silent;
    // Each reply comes after the bound, when the next request is waiting: no read succeeds.
    QTest::newRow("slow: info") << u"latency=600"_s << info << 3 << silent;
    QTest::newRow("slow: config set") << u"latency=600"_s << configSet << 3 << silent;
    QTest::newRow("slow: profile activate") << u"latency=600"_s << profileActivate << 3 << silent;
    // A latency of 100 keeps the program's reply bound and one of 600 misses it, so the bound must
    // stay between the two for these rows to hold.
    QTest::newRow("in time: info") << u"latency=100"_s << info << 0 << QString();
    QTest::newRow("in time: config set") << u"latency=100"_s << configSet << 0 << QString();
    QTest::newRow("in time: macro import") << u"latency=100"_s << macroImport << 0 << QString();
    QTest::newRow("in time: profile activate") << u"latency=100"_s << profileActivate << 0 << QString();
    // The report before each reply echoes no command, so no exchange takes it for its reply.
    QTest::newRow("foreign: info") << u"foreign"_s << info << 0 << QString();
    QTest::newRow("foreign: config set") << u"foreign"_s << configSet << 0 << QString();
    QTest::newRow("foreign: buttons set")
        << u"foreign"_s << QStringList{u"buttons"_s, u"set"_s, u"2"_s, u"copy"_s} << 0 << QString();
    QTest::newRow("foreign: macro import") << u"foreign"_s << macroImport << 0 << QString();
    QTest::newRow("foreign: profile activate") << u"foreign"_s << profileActivate << 0 << QString();
    QTest::newRow("gone at once: info") << u"unplug-after=0"_s << info << 3 << readGone;
    QTest::newRow("gone at once: config set") << u"unplug-after=0"_s << configSet << 3 << readGone;
    QTest::newRow("gone while read: info") << u"unplug-after=2"_s << info << 3 << readGone;
    // After 4 the initial reads are complete and the command's own exchange fails. The message
    // therefore changes from the one about reading to the one about the change.
    QTest::newRow("gone before the change: config set")
        << u"unplug-after=4"_s << configSet << 3 << changeGone;
    QTest::newRow("gone before the change: profile activate")
        << u"unplug-after=4"_s << profileActivate << 3 << changeGone;
    // One step later than the row above: the buttons have gone out, and the configuration is what
    // no longer arrives.
    QTest::newRow("gone between the profile's frames")
        << u"unplug-after=5"_s << profileActivate << 3 << changeGone;
    // The list is stored before the upload starts, so this failure leaves it in the settings and
    // the message can name the command that repeats the upload.
    QTest::newRow("gone during the upload")
        << u"unplug-after=5"_s << macroImport << 3
        << u"the device went away before everything reached the mouse; the macro list is kept and 'macro "
           "upload' writes it again"_s;
    // info needs nothing beyond the four initial reads, so a device that goes right after them no
    // longer matters.
    QTest::newRow("gone after the command: info") << u"unplug-after=4"_s << info << 0 << QString();
}

void CtlProgramTest::faultsOfTheVirtualMouse() {
    QFETCH(QString, fault);
    QFETCH(QStringList, command);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    Rig rig;
    rig.write(u"macros.json"_s, macroFile());
    // A second profile to activate, which sends its buttons and then its configuration.
    QCOMPARE(rig.run({u"profile"_s, u"create"_s, u"Game"_s}).exitCode, 0);
    // Remembered before the fault is switched on. The runs so far had a mouse without faults, so
    // the set-up does not depend on the row.
    const QList<ProfileRecord> profiles = rig.profiles();
    command.replaceInStrings(u"@"_s, rig.folder());

    // The fault is one more option before the command, behind the --simulate that the rig adds.
    const Run run = rig.run(QStringList{u"--fault"_s, fault} + command);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.errors, message.isEmpty() ? QStringList() : QStringList{u"krv512qx-ctl: "_s + message});
    if (exitCode == 0)
        return;
    // Nothing is reported as done, and the mouse keeps the profile it had.
    QVERIFY(run.out.isEmpty());
    QCOMPARE(rig.profiles().at(1).active, false);
    // The whole record is compared, so a failed command may not have changed the second profile's
    // buttons or configuration either.
    QCOMPARE(rig.profiles().at(1), profiles.at(1));
}

void CtlProgramTest::unreadableSettingsAreKeptAside() {
    Rig rig;
    // JSON that breaks off after the colon, so nothing in the file can be read.
    rig.write(u"settings.json"_s, "{\"nv_mouse_profiles_KRV512QX\": ");
    const Run run = rig.run({u"profile"_s, u"list"_s});
    QCOMPARE(run.exitCode, 0);
    // The command goes on with default profiles, and number 0 is the one in use.
    QVERIFY(run.out.contains("0      *       "));
    QCOMPARE(run.errors.size(), 1);
    // Cuts the path out of the message: what follows "was kept as", up to the next blank. This
    // works as long as the path itself holds no blank.
    const QString keptAs = run.errors.at(0).section(u" was kept as "_s, 1).section(u' ', 0, 0);
    QFile kept(keptAs);
    QVERIFY2(kept.open(QIODevice::ReadOnly), qPrintable(run.errors.at(0)));
    // The file set aside must hold the same bytes, so that its content can still be rescued by
    // hand.
    QCOMPARE(kept.readAll(), QByteArray("{\"nv_mouse_profiles_KRV512QX\": "));
}

void CtlProgramTest::settingsWithOneBadMemberKeepTheRest() {
    Rig rig;
    // The file is valid JSON, but settings are texts and the value of "b" is a number.
    rig.write(u"settings.json"_s, R"({"language": "en_US", "b": 5})");
    const Run run = rig.run({u"profile"_s, u"list"_s});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errors.size(), 1);
    QVERIFY2(run.errors.at(0).contains(
                 u"(the value of \"b\" is not a text); the settings that could be read were kept"_s),
             qPrintable(run.errors.at(0)));
    // Read from disk after the run: the good member has to outlive the warning about the bad one.
    QCOMPARE(SettingsStore(rig.settingsFile()).get(u"language"_s), u"en_US"_s);
}

void CtlProgramTest::storedListsThatDoNotParseAreKeptAside_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("arguments");
    // The settings file around this text is intact; it is the list stored as a text under the key
    // that breaks off.
    QTest::newRow("profiles cut short") << ProfileStore::storageKey(Product) << uR"([{"name": "Game", "act)"_s
                                        << QStringList{u"profile"_s, u"list"_s};
    // This list is valid JSON, but its type is a word where a number belongs. It must be set aside
    // just like one that does not parse.
    QTest::newRow("macro of type zero")
        << MacroStore::storageKey(Product) << uR"([{"name": "M", "type": "zero", "actions": []}])"_s
        << QStringList{u"macro"_s, u"list"_s};
}

void CtlProgramTest::storedListsThatDoNotParseAreKeptAside() {
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QStringList, arguments);
    Rig rig;
    // Going through QJsonDocument quotes the broken text properly, so the settings load and the
    // trouble shows up when the list is read.
    rig.write(u"settings.json"_s, QJsonDocument(QJsonObject{{key, text}}).toJson());
    const Run run = rig.run(arguments);
    QCOMPARE(run.exitCode, 0);
    const QString keptUnder = key + u".unreadable-1"_s;
    QCOMPARE(run.errors.size(), 1);
    QVERIFY2(run.errors.at(0).contains(u"kept under \""_s + keptUnder + u'"'), qPrintable(run.errors.at(0)));
    // The original text is kept unchanged under the new key, so nothing the user had stored is
    // lost.
    QCOMPARE(SettingsStore(rig.settingsFile()).get(keptUnder), text);
}

void CtlProgramTest::changesThatDoNotReachTheDiskAreErrors_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("arguments");
    // Empty where the system words the reason. The test then checks that some reason is given, but
    // not which.
    QTest::addColumn<QString>("reason");
    const QStringList create{u"profile"_s, u"create"_s, u"Game"_s};
    QTest::newRow("folder, profile create") << u"folder"_s << create << u"it is a folder"_s;
    QTest::newRow("full disk, profile create") << u"full disk"_s << create << QString();
    QTest::newRow("full disk, profile delete")
        << u"full disk"_s << QStringList{u"profile"_s, u"delete"_s, u"1"_s} << QString();
    QTest::newRow("full disk, macro import")
        << u"full disk"_s << QStringList{u"macro"_s, u"import"_s, u"@macros.json"_s} << QString();
    QTest::newRow("full disk, DPI change")
        << u"full disk"_s << QStringList{u"config"_s, u"set"_s, u"dpi3_value=5000"_s} << QString();
    QTest::newRow("read-only file, profile create") << u"read-only"_s << create << QString();
}

void CtlProgramTest::changesThatDoNotReachTheDiskAreErrors() {
    QFETCH(QString, fault);
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    Rig rig;
    rig.write(u"macros.json"_s, macroFile());
    arguments.replaceInStrings(u"@"_s, rig.folder());
    // Writes the settings file that the faults act on, and gives the delete row its profile 1.
    QCOMPARE(rig.run({u"profile"_s, u"create"_s, u"Spare"_s}).exitCode, 0);
    // Compared at the end: a failed write must leave all files as they were, with none half
    // written and none added.
    const QByteArray before = rig.settingsBytes();
    // The file the command writes first.
    const QString written =
        rig.settingsFileOf(arguments.first() == u"macro"_s ? MacroStore::storageKey(Product)
                                                           : ProfileStore::storageKey(Product));

    Run run;
    if (fault == u"folder") {
        // The file has to go first, as a folder cannot be made under a name that is taken.
        QVERIFY(QFile::remove(written));
        QVERIFY(QDir().mkdir(written));
        run = rig.run(arguments);
    } else if (fault == u"full disk") {
        run = rig.runOnFullDisk(arguments);
    } else {
        // Permission bits do not hold root back, so the write would succeed and the row could show
        // nothing.
        if (::geteuid() == 0)
            QSKIP("a read-only file is writable for root");
        // Takes away write permission on the file alone; the folder around it stays writable.
        QVERIFY(QFile::setPermissions(written, QFile::ReadOwner | QFile::ReadUser));
        run = rig.run(arguments);
    }
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.errors.isEmpty());
    const QString expected = u"krv512qx-ctl: cannot write the settings file "_s + written + u": "_s + reason;
    // Without a fixed reason the second condition matters: the line must be more than two
    // characters longer than the part up to and including ": ", so at least three characters of
    // reason follow it.
    QVERIFY2(run.errors.last().startsWith(expected) &&
                 run.errors.last().size() > expected.size() - reason.size() + 2,
             qPrintable(run.errors.join(u'\n')));
    // In this row the test itself removed the file, so the snapshot cannot match. What counts is
    // that the folder is still in its place.
    if (fault == u"folder")
        QVERIFY(QFileInfo(written).isDir());
    else
        QCOMPARE(rig.settingsBytes(), before);
}

void CtlProgramTest::filesMovedThroughAreOnlyRegularFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << u"fifo"_s << u"it is not a regular file"_s;
    QTest::newRow("folder") << u"folder"_s << u"it is a folder"_s;
    QTest::newRow("link to a FIFO") << u"link"_s << u"it is not a regular file"_s;
}

void CtlProgramTest::filesMovedThroughAreOnlyRegularFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    Rig rig;
    const QString path = rig.file(u"special"_s);
    QVERIFY(makeSpecialFile(kind, path));
    // One export that would write to the path and two imports that would read it, so both
    // directions are covered.
    const QList<QStringList> commands{{u"profile"_s, u"export"_s, u"0"_s, path},
                                      {u"profile"_s, u"import"_s, path},
                                      {u"macro"_s, u"import"_s, path}};
    for (const QStringList& command : commands) {
        const Run run = rig.run(command);
        // Simply opening a FIFO would block until somebody opened its other end. finish() would
        // then give up after its time limit and leave the exit code at -1.
        QCOMPARE(run.exitCode, 1);
        const bool exporting = command.at(1) == u"export";
        // All three values go into one arg() call, so a % in the path could not be taken for a
        // placeholder.
        QCOMPARE(run.errors, QStringList{u"krv512qx-ctl: cannot %1 %2: %3"_s.arg(
                                 exporting ? u"write"_s : u"read"_s, path, reason)});
        // Still what it was: nothing replaced it.
        QVERIFY(!QFileInfo(path).isFile());
        // isDir() follows a link and isSymLink() does not. Together they show that the folder is
        // still a folder and the link still a link.
        QCOMPARE(QFileInfo(path).isDir(), kind == u"folder");
        QCOMPARE(QFileInfo(path).isSymLink(), kind == u"link");
    }
}

void CtlProgramTest::twoProgramsChangingProfilesLoseNothing() {
    Rig rig;
    // The first run reads the mouse into the onboard profile and writes it, so that the others race only
    // over their own changes.
    QCOMPARE(rig.run({u"info"_s}).exitCode, 0);
    const QStringList names{u"Alpha"_s, u"Bravo"_s, u"Charlie"_s, u"Delta"_s};
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QString& name : names) {
        processes.push_back(std::make_unique<QProcess>());
        // All four programs are started before the first one is waited for, so their changes to
        // the list overlap.
        rig.start(*processes.back(), {u"profile"_s, u"create"_s, name});
    }
    for (auto& process : processes)
        QCOMPARE(finish(*process).exitCode, 0);

    const QStringList stored = profileNames(rig.profiles());
    // The onboard profile and the four new ones, five in all. A program that saved a list read
    // before another's change would leave fewer.
    QCOMPARE(stored.size(), 1 + names.size());
    for (const QString& name : names)
        QVERIFY2(stored.contains(name), qPrintable(stored.join(u", "_s)));
}

QTEST_GUILESS_MAIN(CtlProgramTest)
#include "ctlprogramtest.moc"
