#include "recording/reportline.h"

#include <optional>

namespace {

QString hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' '));
}

int digit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

QString ReportLine::output(quint8 reportId, const QByteArray& data) {
    return QStringLiteral("> ") + hex(char(reportId) + data);
}

QString ReportLine::input(const QByteArray& data) {
    return QStringLiteral("< ") + hex(data);
}

QString ReportLine::of(const Parsed& report) {
    return report.direction == Direction::Output ? output(quint8(report.bytes.at(0)), report.bytes.mid(1))
                                                 : input(report.bytes);
}

std::optional<QByteArray> ReportLine::parseHex(QStringView text) {
    QByteArray bytes;
    for (qsizetype at = 0; at < text.size(); at += 3) {
        if (at > 0 && text.at(at - 1) != u' ')
            return std::nullopt;
        if (at + 2 > text.size())
            return std::nullopt;
        const int high = digit(text.at(at));
        const int low = digit(text.at(at + 1));
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(char(high * 16 + low));
    }
    if (!text.isEmpty() && text.size() % 3 != 2)
        return std::nullopt;
    return bytes;
}

std::variant<ReportLine::Parsed, QString> ReportLine::parse(QStringView text) {
    if (text.size() < 4 || text.at(1) != u' ' || (text.at(0) != u'>' && text.at(0) != u'<'))
        return QStringLiteral("a report starts with \"> \" or \"< \" and a byte");
    const std::optional<QByteArray> bytes = parseHex(text.mid(2));
    if (!bytes)
        return QStringLiteral("the report's bytes are not two hex digits each, one space apart");
    if (bytes->size() > MaxBytes)
        return QStringLiteral("a report holds at most %1 bytes, not %2").arg(MaxBytes).arg(bytes->size());
    return Parsed{text.at(0) == u'>' ? Direction::Output : Direction::Input, *bytes};
}
