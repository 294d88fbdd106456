/*
 * Reads the text of a recording: a header of facts, then one report to a line. read() cuts the
 * text into lines and feeds them to one Reader in order; a line that begins with a digit goes to
 * report(), any other that is not blank or a comment goes to fact(). Each step returns a reason
 * for refusal or nothing, and the first reason ends the reading, with the line's number put before
 * it. The Reader keeps the facts seen, the reports and whether reports have begun, so finish() is
 * to be called only after the last line.
 */
#include "recording/recordingreader.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

// All of these are required, and a missing one is reported in this order. The first must stay
// "format", since fact() takes Keys.first() for the fact that opens the header. A key added here
// also needs a branch in takeFact(), or its value would be accepted and dropped.
const QStringList Keys{
    QStringLiteral("format"),      QStringLiteral("program"),           QStringLiteral("product"),
    QStringLiteral("vendor-id"),   QStringLiteral("product-id"),        QStringLiteral("interface"),
    QStringLiteral("collections"), QStringLiteral("report-descriptor"), QStringLiteral("keystrokes"),
};

std::optional<int> hexId(const QString& text) {
    // Four digits are demanded before toInt, which would also take a sign or a 0x prefix: "00ff"
    // gives 255, "0xff" is refused.
    static const QRegularExpression form(QStringLiteral("^[0-9a-fA-F]{4}$"));
    if (text == QLatin1String("none"))
        return -1;
    if (!form.match(text).hasMatch())
        return std::nullopt;
    return text.toInt(nullptr, 16);
}

std::optional<QList<HidCollection>> collections(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^([0-9a-fA-F]{4}):([0-9a-fA-F]{4})$"));
    QList<HidCollection> list;
    // An empty value leaves the list empty and is no fault, so an interface without collections
    // can be recorded.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = form.match(word);
        if (!match.hasMatch())
            return std::nullopt;
        list.append({match.captured(1).toInt(nullptr, 16), match.captured(2).toInt(nullptr, 16)});
    }
    return list;
}

// Why the value does not fit its key, or nothing when it does and is now in the facts.
std::optional<QString> takeFact(Recording::Facts& facts, const QString& key, const QString& value) {
    if (key == QLatin1String("format")) {
        if (value != QString::number(Recording::FormatVersion))
            return QStringLiteral("format %1 is not one this program reads (it reads %2)")
                .arg(value)
                .arg(Recording::FormatVersion);
    } else if (key == QLatin1String("program")) {
        facts.program = value;
    } else if (key == QLatin1String("product")) {
        facts.productName = value;
    } else if (key == QLatin1String("vendor-id") || key == QLatin1String("product-id")) {
        const std::optional<int> id = hexId(value);
        if (!id)
            return QStringLiteral("%1 is four hex digits or \"none\"").arg(key);
        (key == QLatin1String("vendor-id") ? facts.vendorId : facts.productId) = *id;
    } else if (key == QLatin1String("interface")) {
        bool ok = false;
        const int number = value.toInt(&ok, 10);
        if (!ok || number < -1 || number > 255)
            return QStringLiteral("interface is a number from -1 to 255");
        facts.interfaceNumber = number;
    } else if (key == QLatin1String("collections")) {
        const std::optional<QList<HidCollection>> list = collections(value);
        if (!list)
            return QStringLiteral("collections are USAGEPAGE:USAGE, four hex digits each, one space apart");
        facts.collections = *list;
    } else if (key == QLatin1String("report-descriptor")) {
        const std::optional<QByteArray> bytes = ReportLine::parseHex(value);
        if (!bytes)
            return QStringLiteral(
                "the report descriptor's bytes are not two hex digits each, one space apart");
        facts.reportDescriptor = *bytes;
    } else if (key == QLatin1String("keystrokes")) {
        if (value != QLatin1String("kept") && value != QLatin1String("redacted"))
            return QStringLiteral("keystrokes are \"kept\" or \"redacted\"");
        facts.keystrokesKept = value == QLatin1String("kept");
    }
    return std::nullopt;
}

class Reader {
public:
    std::optional<QString> line(QByteArrayView bytes) {
        // Counted before anything else, so blank and comment lines count too and the number is the
        // one an editor shows.
        ++m_number;
        // A file with CRLF line ends reads the same; the carriage return goes before the length is
        // measured.
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        if (bytes.size() > RecordingReader::MaxLineLength)
            return QStringLiteral("longer than %1 characters").arg(RecordingReader::MaxLineLength);
        const QString text = QString::fromUtf8(bytes);
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            return std::nullopt;
        if (!text.at(0).isDigit())
            return fact(text);
        return report(text);
    }

    std::variant<Recording, QString> finish() {
        // A text without any report has not been through the check in report(), so it is made
        // here. A complete header with no reports is a valid recording.
        if (const std::optional<QString> missing = missingFact())
            return failure(*missing);
        return m_recording;
    }

    QString failure(const QString& reason) const {
        return QStringLiteral("line %1: %2").arg(std::max(m_number, 1)).arg(reason);
    }

private:
    std::optional<QString> fact(const QString& text) {
        // Split at the first colon and space, so "program: a: b" has the value "a: b". A line
        // "product:" without the space after it gives the key "product" and an empty value.
        const qsizetype colon = text.indexOf(QStringLiteral(": "));
        const QString key =
            colon < 0 ? text.chopped(text.endsWith(QLatin1Char(':')) ? 1 : 0) : text.left(colon);
        const QString value = colon < 0 ? QString() : text.mid(colon + 2);
        if (!Keys.contains(key))
            return QStringLiteral("\"%1\" is neither a report, a comment nor a fact of the header")
                .arg(key.size() > 40 ? key.left(40) + QStringLiteral("…") : key);
        if (m_reportsBegun)
            return QStringLiteral("the fact %1 comes after the first report").arg(key);
        if (m_seen.contains(key))
            return QStringLiteral("the fact %1 is given twice").arg(key);
        // With the format first, its version is judged before any other value is read.
        if (key != Keys.first() && !m_seen.contains(Keys.first()))
            return QStringLiteral("the header starts with \"format: %1\"").arg(Recording::FormatVersion);
        m_seen.insert(key, m_number);
        return takeFact(m_recording.facts, key, value);
    }

    std::optional<QString> report(const QString& text) {
        // The header is checked once, at the first report; from then on fact() refuses further
        // facts.
        if (!m_reportsBegun) {
            m_reportsBegun = true;
            if (const std::optional<QString> missing = missingFact())
                return missing;
        }
        const qsizetype space = text.indexOf(QLatin1Char(' '));
        const QString offsetText = text.left(space);
        bool ok = false;
        const qint64 offset = offsetText.toLongLong(&ok, 10);
        // Ten digits are more than three months of milliseconds.
        if (space < 0 || offsetText.size() > 10 || !ok || offset < 0)
            return QStringLiteral("a report starts with its offset, up to ten digits, and a space");
        // Equal offsets pass, as several reports can fall in one millisecond: 5 after 5 is taken,
        // 4 after 5 is not.
        if (!m_recording.reports.isEmpty() && offset < m_recording.reports.last().offsetMs)
            return QStringLiteral("offset %1 goes back before %2")
                .arg(offset)
                .arg(m_recording.reports.last().offsetMs);
        const auto parsed = ReportLine::parse(QStringView(text).mid(space + 1));
        if (const auto* fault = std::get_if<QString>(&parsed))
            return *fault;
        m_recording.reports.append({offset, std::get<ReportLine::Parsed>(parsed), m_number});
        return std::nullopt;
    }

    std::optional<QString> missingFact() const {
        for (const QString& key : Keys) {
            if (!m_seen.contains(key))
                return QStringLiteral("the header lacks the fact %1").arg(key);
        }
        return std::nullopt;
    }

    Recording m_recording;
    QHash<QString, int> m_seen;
    bool m_reportsBegun = false;
    int m_number = 0;
};

} // namespace

std::variant<Recording, QString> RecordingReader::read(const QByteArray& text) {
    if (text.size() > MaxFileSize)
        return QStringLiteral("larger than %1 MiB, so no recording").arg(MaxFileSize / (1024 * 1024));
    Reader reader;
    qsizetype start = 0;
    while (start < text.size()) {
        // For "a\nb" the slices are 0 to 1 and 2 to 3: a last line needs no newline, and a text
        // that ends in one gives no extra empty line.
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = QByteArrayView(text).sliced(start, end - start);
        start = end + 1;
        if (const std::optional<QString> fault = reader.line(line))
            return reader.failure(*fault);
    }
    return reader.finish();
}
