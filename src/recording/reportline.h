#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <variant>

// One report as --trace prints it and a recording holds it: "> " and an output report's bytes, its report
// id first, or "< " and an input report's data bytes (whose report id the platform has taken off), each
// byte as two lowercase hex digits, separated by spaces.
class ReportLine {
public:
    enum class Direction { Output, Input };

    struct Parsed {
        Direction direction = Direction::Output;
        QByteArray bytes; // an output report's with its report id first
        friend bool operator==(const Parsed&, const Parsed&) = default;
    };

    // No report of the mouse's is longer: 64 bytes with the report id.
    static constexpr int MaxBytes = 64;

    static QString output(quint8 reportId, const QByteArray& data);
    static QString input(const QByteArray& data);
    static QString of(const Parsed& report);

    // The report, or why the text is none: at least one byte and at most MaxBytes, each as two hex digits
    // (either case) after a single space.
    static std::variant<Parsed, QString> parse(QStringView text);
    // Bytes as two hex digits each, separated by single spaces; nothing when the text is not that.
    static std::optional<QByteArray> parseHex(QStringView text);
};
