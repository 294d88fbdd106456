#include "recording/recordingwriter.h"

#include <QStringList>

namespace {

// Where the platform gave no id.
const QString None = QStringLiteral("none");

QString hex4(int value) {
    if (value < 0)
        return None;
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

QString collections(const QList<HidCollection>& list) {
    QStringList words;
    for (const HidCollection& collection : list)
        words.append(hex4(collection.usagePage) + QLatin1Char(':') + hex4(collection.usage));
    return words.join(QLatin1Char(' '));
}

// A product name comes from the device: a line break in it must not end the fact or start a report.
QString oneLine(QString text) {
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QChar::ReplacementCharacter;
    }
    return text;
}

QString fact(const QString& key, const QString& value) {
    return key + QStringLiteral(": ") + oneLine(value) + QLatin1Char('\n');
}

} // namespace

QString RecordingWriter::header(const Recording::Facts& facts) {
    return QStringLiteral("# A KRV512QX session recorded by krv512qx-ctl --record; docs/RECORDINGS.md tells "
                          "the format.\n"
                          "# Each report: milliseconds since the start, then \"> \" and an output report "
                          "(report id first)\n"
                          "# or \"< \" and an input report, in hex.\n") +
           fact(QStringLiteral("format"), QString::number(Recording::FormatVersion)) +
           fact(QStringLiteral("program"), facts.program) +
           fact(QStringLiteral("product"), facts.productName) +
           fact(QStringLiteral("vendor-id"), hex4(facts.vendorId)) +
           fact(QStringLiteral("product-id"), hex4(facts.productId)) +
           fact(QStringLiteral("interface"), QString::number(facts.interfaceNumber)) +
           fact(QStringLiteral("collections"), collections(facts.collections)) +
           fact(QStringLiteral("report-descriptor"), QString::fromLatin1(facts.reportDescriptor.toHex(' '))) +
           fact(QStringLiteral("keystrokes"),
                facts.keystrokesKept ? QStringLiteral("kept") : QStringLiteral("redacted"));
}

QString RecordingWriter::reportLine(qint64 offsetMs, const QString& traceLine) {
    return QString::number(offsetMs) + QLatin1Char(' ') + traceLine + QLatin1Char('\n');
}

QString RecordingWriter::text(const Recording& recording) {
    QString text = header(recording.facts);
    for (const Recording::Report& report : recording.reports)
        text += reportLine(report.offsetMs, ReportLine::of(report.report));
    return text;
}
