/*
 * Runs the control program as a child process and checks what it does with session recordings:
 * replaying them, making them, and refusing files it cannot use. Each test builds an argument
 * list, hands it to run() and looks at the exit code, the output and the messages that come back.
 * Where a recording was written, withoutOffsets() turns it into lines that can be compared with
 * another one. Nothing is shared between tests but the fixture recordings, which are only read;
 * files the program writes go to a temporary folder of the test's own.
 */
#include "programrun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using Qt::StringLiterals::operator""_s;

namespace {

// The build must define both macros as quoted string literals, which QStringLiteral needs.
const QString Program = QStringLiteral(KRV_CTL_PROGRAM);
const QString Recordings = QStringLiteral(KRV_RECORDINGS_DIR);

using Run = ProgramRun;

Run run(const QStringList& arguments) {
    return ProgramRun::of(Program, arguments);
}

QString recording(const QString& name) {
    return Recordings + u'/' + name;
}

// A recording's lines without their offsets: what two recordings of one session share.
QStringList withoutOffsets(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Multiline mode lets ^ match after each newline; without it only the first line would lose
    // its offset. A line "12 > f0 0f" becomes "> f0 0f", and one that starts with no number stays
    // whole. No line is dropped, so an index means the same line as in the file.
    static const QRegularExpression offset(u"^[0-9]+ "_s, QRegularExpression::MultilineOption);
    return QString::fromUtf8(file.readAll()).replace(offset, QString()).split(u'\n');
}

// The commands the recordings under tests/recordings were made of (scripts/make-recordings.sh).
void addRecordedCommands() {
    // QtTest fills a row by position: the values streamed into newRow must follow the order and
    // types of the columns added here.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("command");
    QTest::newRow("connect") << u"info.rec"_s << QStringList{u"info"_s};
    QTest::newRow("DPI change") << u"dpi-change.rec"_s
                                << QStringList{u"config"_s, u"set"_s, u"dpi3_value=5000"_s};
    QTest::newRow("button change") << u"button-change.rec"_s
                                   << QStringList{u"buttons"_s, u"set"_s, u"2"_s, u"Ctrl + C"_s};
    QTest::newRow("macro upload") << u"macro-upload.rec"_s
                                  << QStringList{u"macro"_s, u"import"_s, recording(u"macros.json"_s)};
}

} // namespace

class CtlRecordingTest : public QObject {
    Q_OBJECT

private slots:
    void replayRunsTheCommandAsTheMouseDid_data();
    void replayRunsTheCommandAsTheMouseDid();
    void requestOutsideTheRecordingFails();
    void keystrokesAreKeptOnlyWhenAsked();
    void aDiagnosisRecordsTheConnectsReads();
    void theReplayedRecordingIsNeverWrittenOver();
    void filesThatCannotBeUsedAreRefusedFirst_data();
    void filesThatCannotBeUsedAreRefusedFirst();
};

void CtlRecordingTest::replayRunsTheCommandAsTheMouseDid_data() {
    addRecordedCommands();
}

void CtlRecordingTest::replayRunsTheCommandAsTheMouseDid() {
    QFETCH(QString, name);
    QFETCH(QStringList, command);
    QTemporaryDir dir;
    // The simulated run gives the expected output, so a change of wording in the program needs no
    // change here.
    const Run simulated = run(QStringList{u"--simulate"_s} + command);
    QCOMPARE(simulated.exitCode, 0);

    // Recorded again from its replay, the session is the same but for its offsets.
    const QString again = dir.filePath(u"again.rec"_s);
    const Run replayed = run(QStringList{u"--replay"_s, recording(name), u"--record"_s, again} + command);
    // Checked before the exit code, so that a failure shows the program's own message and not just
    // a number.
    QVERIFY2(replayed.errors.isEmpty(), qPrintable(replayed.errors));
    QCOMPARE(replayed.exitCode, 0);
    QCOMPARE(replayed.out, simulated.out);
    QCOMPARE(withoutOffsets(again), withoutOffsets(recording(name)));
}

void CtlRecordingTest::requestOutsideTheRecordingFails() {
    // The same reads, then another write than the one recorded.
    const Run changed =
        run({u"--replay"_s, recording(u"dpi-change.rec"_s), u"config"_s, u"set"_s, u"dpi3_value=6000"_s});
    // A request that does not match ends with 4, distinct from the 1 that tests below expect of
    // files refused at the start.
    QCOMPARE(changed.exitCode, 4);
    QVERIFY2(changed.errors.contains(u"the recording holds no request > f0 0f "_s),
             qPrintable(changed.errors));
    // Both messages begin with the same bytes; the difference, 6000 against 5000, comes later in
    // the request. The 23 is counted in dpi-change.rec, so recording that file anew can move it.
    QVERIFY2(changed.errors.contains(u"the next recorded one is line 23: > f0 0f "_s),
             qPrintable(changed.errors));
    QVERIFY(changed.out.isEmpty());

    // A command that asks for more than the recording holds.
    const Run more =
        run({u"--replay"_s, recording(u"info.rec"_s), u"config"_s, u"set"_s, u"sleep_light=0"_s});
    QCOMPARE(more.exitCode, 4);
    QVERIFY2(more.errors.contains(u"every recorded request had been answered"_s), qPrintable(more.errors));
}

void CtlRecordingTest::keystrokesAreKeptOnlyWhenAsked() {
    QTemporaryDir dir;
    const QString macros = recording(u"macros.json"_s);
    const QString kept = dir.filePath(u"kept.rec"_s);
    const Run keeping = run(
        {u"--simulate"_s, u"--record"_s, kept, u"--record-keystrokes"_s, u"macro"_s, u"import"_s, macros});
    QCOMPARE(keeping.exitCode, 0);
    QVERIFY2(keeping.errors.contains(u"warning: the recording "_s + kept + u" holds what your macros type"_s),
             qPrintable(keeping.errors));
    const QStringList lines = withoutOffsets(kept);
    QVERIFY(lines.contains(u"keystrokes: kept"_s));
    const auto piece = std::find_if(lines.begin(), lines.end(),
                                    [](const QString& line) { return line.startsWith(u"> f0 0d "_s); });
    // QVERIFY returns from the test on failure, so the iterator is not dereferenced when no piece
    // was found.
    QVERIFY(piece != lines.end());
    // Compares the piece with the entry at the same index of the redacted recording, so both files
    // must run in step up to the first piece. Were it found at index 30, entry 30 of the other
    // list would have to differ.
    QVERIFY(*piece != withoutOffsets(recording(u"macro-upload.rec"_s)).at(piece - lines.begin()));
    // Kept, the pieces replay exactly; the redacted recording took the same upload above.
    QCOMPARE(run({u"--replay"_s, kept, u"macro"_s, u"import"_s, macros}).exitCode, 0);
    QVERIFY(run({u"--record-keystrokes"_s, u"info"_s})
                .errors.contains(u"--record-keystrokes is only for --record"_s));
}

// For a mouse that is not listed: the diagnosis records the connect's reads of the first device it opens,
// and the recording replays them.
void CtlRecordingTest::aDiagnosisRecordsTheConnectsReads() {
    QTemporaryDir dir;
    const QString recorded = dir.filePath(u"mouse.rec"_s);
    // Here the option follows the command word, while the other tests put it before; both places
    // are accepted.
    const Run diagnosed = run({u"--simulate"_s, u"diagnose"_s, u"--record"_s, recorded});
    QCOMPARE(diagnosed.exitCode, 0);
    const QStringList lines = withoutOffsets(recorded);
    QVERIFY(lines.contains(u"product: KRV512QX"_s));
    // The product name could come from a header alone; a line that starts with "> " shows that a
    // request was recorded too.
    QVERIFY(
        std::any_of(lines.begin(), lines.end(), [](const QString& line) { return line.startsWith(u"> "); }));
    const Run replayed = run({u"--replay"_s, recorded, u"diagnose"_s});
    QVERIFY2(replayed.errors.isEmpty(), qPrintable(replayed.errors));
    QCOMPARE(replayed.exitCode, 0);
    QVERIFY(replayed.out.contains("firmware 1.0.1, battery 80%"));
}

// A session recorded over the recording it replays would lose the user's recording, the more so when it
// does not match: refused, by any name of the file.
void CtlRecordingTest::theReplayedRecordingIsNeverWrittenOver() {
    QTemporaryDir dir;
    const QString replayed = dir.filePath(u"mouse.rec"_s);
    // A copy, so that the fixture itself is not at stake if the program does write.
    QVERIFY(QFile::copy(recording(u"info.rec"_s), replayed));
    const QString link = dir.filePath(u"link.rec"_s);
    // The link gives the same file a second path, so comparing the two path strings would not
    // reveal that they are one.
    QVERIFY(QFile::link(replayed, link));
    const QStringList before = withoutOffsets(replayed);
    // info.rec does not hold this command's requests, and replaying it without --record ends with
    // 4, as tested above. The 1 expected here therefore shows that the refusal came before the
    // replay.
    const Run refused =
        run({u"--replay"_s, replayed, u"--record"_s, link, u"config"_s, u"set"_s, u"sleep_light=0"_s});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.errors.contains(u"is the one replayed"_s), qPrintable(refused.errors));
    QCOMPARE(withoutOffsets(replayed), before);
}

void CtlRecordingTest::filesThatCannotBeUsedAreRefusedFirst_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");

    // The file names are relative to the temporary folder that the test fills; missing.rec and
    // locked/mouse.rec are not created there.
    QTest::newRow("record into a folder") << u"--record"_s << u"folder"_s << u"it is a folder"_s;
    QTest::newRow("record into a FIFO") << u"--record"_s << u"fifo"_s << u"it is not a regular file"_s;
    QTest::newRow("record into a read-only folder")
        << u"--record"_s << u"locked/mouse.rec"_s << u"cannot write the recording"_s;
    QTest::newRow("replay a folder") << u"--replay"_s << u"folder"_s << u"it is a folder"_s;
    QTest::newRow("replay a FIFO") << u"--replay"_s << u"fifo"_s << u"it is not a regular file"_s;
    QTest::newRow("replay nothing") << u"--replay"_s << u"missing.rec"_s << u"cannot read the recording"_s;
    // The message tells the unprintable byte as an escape, so the expected text holds a backslash,
    // x, 7 and f, not the byte itself.
    QTest::newRow("replay garbage") << u"--replay"_s << u"garbage.rec"_s
                                    << u"cannot be replayed: line 1: \"\\x7fELF"_s;
}

void CtlRecordingTest::filesThatCannotBeUsedAreRefusedFirst() {
    QFETCH(QString, option);
    QFETCH(QString, file);
    QFETCH(QString, error);
    // Root is not held back by permission bits, so the read-only folder would not stop it.
    if (option == u"--record"_s && file.startsWith(u"locked"_s) && geteuid() == 0)
        QSKIP("root writes into a read-only folder");
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(u"folder"_s));
    QVERIFY(QDir(dir.path()).mkpath(u"locked"_s));
    // Read and execute without write: the folder can be entered, but no file can be created in it.
    // As it stays empty, it can still be removed with the temporary folder.
    QVERIFY(QFile::setPermissions(dir.filePath(u"locked"_s), QFile::ReadOwner | QFile::ExeOwner));
    // Opening a FIFO with nobody at the other end normally blocks. A program that opened it before
    // looking at its type would hang until ProgramRun gave up, with -1 instead of 1.
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(u"fifo"_s)).constData(), 0600), 0);
    QFile garbage(dir.filePath(u"garbage.rec"_s));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    // Split in two because a hex escape takes in every hex digit that follows: in one literal, the
    // E would become part of the number.
    garbage.write("\x7f"
                  "ELF\x02\x01\n");
    garbage.close();

    // A recording given to --replay takes the mouse's place, so only the --record rows need the
    // simulated one.
    const QStringList mouse = option == u"--record"_s ? QStringList{u"--simulate"_s} : QStringList{};
    // --trace puts the exchanges among the messages, which is where the last check looks for
    // requests.
    const Run refused = run(mouse + QStringList{u"--trace"_s, option, dir.filePath(file), u"info"_s});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.errors.contains(error), qPrintable(refused.errors));
    // Refused before the mouse heard anything.
    QVERIFY2(!refused.errors.contains(u"\n> "_s) && !refused.errors.startsWith(u"> "_s),
             qPrintable(refused.errors));
}

QTEST_GUILESS_MAIN(CtlRecordingTest)
#include "ctlrecordingtest.moc"
