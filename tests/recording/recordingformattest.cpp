/*
 * Checks the text form of a recording in both directions. RecordingWriter turns one small sample
 * into text and RecordingReader gives back either a Recording or a fault text in one variant. The
 * sample's header, twelve lines long, also starts many of the malformed texts, which is where
 * their line numbers come from. The last test checks that KeystrokeRedaction blanks macro content
 * in a frame that VirtualMouse still answers.
 */
#include "protocol/macromemoryframes.h"
#include "recording/keystrokeredaction.h"
#include "recording/recordingreader.h"
#include "recording/recordingwriter.h"
#include "sim/virtualmouse.h"

#include <QTest>

using Qt::StringLiterals::operator""_s;

namespace {

// The bytes are the whole report with its id in front, unlike ReportLine::output, which takes the
// id apart from the data.
ReportLine::Parsed output(const QByteArray& bytes) {
    return {ReportLine::Direction::Output, bytes};
}

ReportLine::Parsed input(const QByteArray& bytes) {
    return {ReportLine::Direction::Input, bytes};
}

Recording sample() {
    Recording recording;
    recording.facts = {u"1.3.1"_s,
                       u"KRV512QX"_s,
                       0xa8a4,
                       0x5120,
                       1,
                       {{0x0001, 0x0002}, {0xff01, 0x0010}},
                       QByteArray::fromHex("05010902a101c0"),
                       false};
    // The first report has 2 + 62 = 64 bytes, the most the reader takes. Two reports share offset
    // 3, since offsets may repeat but not go back.
    recording.reports = {{0, output(QByteArray::fromHex("f003") + QByteArray(62, '\0')), 0},
                         {3, input(QByteArray::fromHex("03aa")), 0},
                         {3, input(QByteArray::fromHex("fa00000000000000020400")), 0},
                         {1250, output(QByteArray::fromHex("060c38")), 0}};
    return recording;
}

QString faultOf(const std::variant<Recording, QString>& read) {
    const auto* fault = std::get_if<QString>(&read);
    return fault ? *fault : QString();
}

// A header that reads, for the cases that break what follows it.
QByteArray header() {
    return RecordingWriter::header(sample().facts).toUtf8();
}

} // namespace

// Rows added by a slot ending in _data run one by one through the slot of the same name without
// it. Q_OBJECT in a .cpp file needs the generated .moc included at its end.
class RecordingFormatTest : public QObject {
    Q_OBJECT

private slots:
    void roundTripKeepsEverything();
    void reportLinesAreTheTraceLines();
    void malformedFilesAreRefusedWithTheirLine_data();
    void malformedFilesAreRefusedWithTheirLine();
    void macroContentIsZeroedAndStillTaken();
};

void RecordingFormatTest::roundTripKeepsEverything() {
    Recording recording = sample();
    const auto read = RecordingReader::read(RecordingWriter::text(recording).toUtf8());
    QVERIFY2(std::holds_alternative<Recording>(read), qPrintable(faultOf(read)));
    // Equality leaves out where a report was found: the sample has 0 as the line of its reports,
    // while the reader fills in the real one, such as 14 below.
    QCOMPARE(std::get<Recording>(read), recording);
    QCOMPARE(std::get<Recording>(read).reports.at(1).line, 14);

    // What the platform may leave out, and a device's name that tries to end its line.
    recording.facts.vendorId = -1;
    recording.facts.collections.clear();
    recording.facts.reportDescriptor.clear();
    recording.facts.keystrokesKept = true;
    recording.facts.productName = u"USB DONGLE\n0 > f0"_s;
    const auto again = RecordingReader::read(RecordingWriter::text(recording).toUtf8().replace('\n', "\r\n"));
    QVERIFY2(std::holds_alternative<Recording>(again), qPrintable(faultOf(again)));
    // The line break in the name becomes U+FFFD. Written as it is, the rest of the name would
    // stand on a line of its own and look like the report "0 > f0".
    QCOMPARE(std::get<Recording>(again).facts.productName, u"USB DONGLE\uFFFD0 > f0"_s);
    recording.facts.productName = std::get<Recording>(again).facts.productName;
    QCOMPARE(std::get<Recording>(again), recording);
}

void RecordingFormatTest::reportLinesAreTheTraceLines() {
    const QByteArray data = QByteArray::fromHex("0e0000") + QByteArray(60, '\x7f');
    QCOMPARE(RecordingWriter::reportLine(42, ReportLine::output(0xf0, data)),
             u"42 "_s + ReportLine::output(0xf0, data) + u'\n');
    // The text ends with a line break, so the split leaves an empty last element: the last report
    // is at size - 2 and the one before it at size - 3.
    const QStringList lines = RecordingWriter::text(sample()).split(u'\n');
    QCOMPARE(lines.at(lines.size() - 3), u"3 < fa 00 00 00 00 00 00 00 02 04 00"_s);
    QCOMPARE(lines.at(lines.size() - 2), u"1250 > 06 0c 38"_s);
}

void RecordingFormatTest::malformedFilesAreRefusedWithTheirLine_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");

    const QByteArray ok = header();
    QTest::newRow("empty") << QByteArray() << u"line 1: the header lacks the fact format"_s;
    QTest::newRow("no format first") << QByteArray("# hi\nprogram: 1\n")
                                     << u"line 2: the header starts with \"format: 1\""_s;
    QTest::newRow("another format") << QByteArray("format: 2\n")
                                    << u"line 1: format 2 is not one this program reads (it reads 1)"_s;
    QTest::newRow("fact missing") << QByteArray(ok).replace("interface: 1\n", "") + "0 > f0\n"
                                  << u"line 12: the header lacks the fact interface"_s;
    QTest::newRow("fact twice") << ok + "product: x\n" << u"line 13: the fact product is given twice"_s;
    QTest::newRow("fact after reports") << ok + "0 > f0\nkeystrokes: kept\n"
                                        << u"line 14: the fact keystrokes comes after the first report"_s;
    QTest::newRow("unknown line")
        << ok + "serial: 0001\n"
        << u"line 13: \"serial\" is neither a report, a comment nor a fact of the header"_s;
    QTest::newRow("bad id") << QByteArray(ok).replace("vendor-id: a8a4", "vendor-id: a8a")
                            << u"line 7: vendor-id is four hex digits or \"none\""_s;
    QTest::newRow("bad descriptor")
        << QByteArray(ok).replace("05 01", "05 0g")
        << u"line 11: the report descriptor's bytes are not two hex digits each, one "
           "space apart"_s;
    QTest::newRow("bad hex") << ok + "0 > f0 3\n"
                             << u"line 13: the report's bytes are not two hex digits each, one space apart"_s;
    QTest::newRow("two spaces")
        << ok + "0 > f0  03\n"
        << u"line 13: the report's bytes are not two hex digits each, one space apart"_s;
    QTest::newRow("no direction") << ok + "0 f0 03\n"
                                  << u"line 13: a report starts with \"> \" or \"< \" and a byte"_s;
    QTest::newRow("no bytes") << ok + "0 <\n"
                              << u"line 13: a report starts with \"> \" or \"< \" and a byte"_s;
    QTest::newRow("offset too long")
        << ok + "12345678901 > f0\n"
        << u"line 13: a report starts with its offset, up to ten digits, and a space"_s;
    QTest::newRow("offset backwards") << ok + "5 > f0\n4 < 03\n" << u"line 14: offset 4 goes back before 5"_s;
    QByteArray long65 = "0 < " + QByteArray(65, '\0').toHex(' ') + "\n";
    QTest::newRow("report too long") << ok + long65 << u"line 13: a report holds at most 64 bytes, not 65"_s;
    // The two characters of "# " put the line at 16386, over the limit, which holds for comments
    // too.
    QTest::newRow("huge line") << ok + "# " + QByteArray(RecordingReader::MaxLineLength, 'x') + "\n"
                               << u"line 13: longer than 16384 characters"_s;
    // One byte over the limit. The file is refused as a whole, so this fault names no line.
    QTest::newRow("huge file") << QByteArray(RecordingReader::MaxFileSize + 1, '\n')
                               << u"larger than 32 MiB, so no recording"_s;
}

void RecordingFormatTest::malformedFilesAreRefusedWithTheirLine() {
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    const auto read = RecordingReader::read(text);
    QVERIFY(std::holds_alternative<QString>(read));
    QCOMPARE(std::get<QString>(read), error);
}

void RecordingFormatTest::macroContentIsZeroedAndStillTaken() {
    const QByteArray keys = QByteArray::fromHex("0004011e8032");
    for (const bool summed : {true, false}) {
        const QByteArray piece = MacroMemoryFrames::writePiece(0x0138, keys, summed).bytes();
        const ReportLine::Parsed redacted = KeystrokeRedaction::redacted(output(piece));
        QCOMPARE(redacted.bytes.size(), piece.size());
        // Compared with a frame built from zeros, not just with blanked keys: any part of the
        // frame that depends on the content must fit the zeros as well, with summed set or not.
        QCOMPARE(redacted.bytes,
                 MacroMemoryFrames::writePiece(0x0138, QByteArray(keys.size(), '\0'), summed).bytes());

        // The mouse takes the redacted piece, and its echo redacts to the echo of the redacted piece.
        VirtualMouse mouse(VirtualMouse::Connection::Cable);
        // The frame starts with its report id, which handleOutputReport takes as a separate
        // argument, so mid(1) drops it from the data.
        const QList<QByteArray> echo = mouse.handleOutputReport(0xf0, piece.mid(1));
        const QList<QByteArray> redactedEcho = mouse.handleOutputReport(0xf0, redacted.bytes.mid(1));
        QCOMPARE(redactedEcho.size(), 1);
        QCOMPARE(KeystrokeRedaction::redacted(input(echo.at(0))), input(redactedEcho.at(0)));
    }

    // A read of the memory keeps its request and loses what it read.
    const QByteArray reply = QByteArray::fromHex("0c06380100000000") + keys;
    // The first four of the 14 bytes stay. The other ten, four that were zero already and the six
    // of the keys, are zeroed without changing the length.
    QCOMPARE(KeystrokeRedaction::redacted(input(reply)).bytes,
             QByteArray::fromHex("0c063801") + QByteArray(10, '\0'));
    // Everything else stays as it was.
    for (const ReportLine::Parsed& other :
         {output(QByteArray::fromHex("f00f0000000008")), output(QByteArray::fromHex("060c38")),
          input(QByteArray::fromHex("0e000000000000000104")), input(QByteArray::fromHex("0d"))})
        QCOMPARE(KeystrokeRedaction::redacted(other), other);
}

QTEST_GUILESS_MAIN(RecordingFormatTest)
#include "recordingformattest.moc"
