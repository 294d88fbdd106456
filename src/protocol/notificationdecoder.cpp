#include "protocol/notificationdecoder.h"

namespace {

constexpr quint8 StatusCode = 0xFA;
constexpr quint8 StatusIgnoredLevel = 0xD0;
constexpr quint8 BatteryCode = 0x30;
constexpr quint8 LinkStatusCode = 0xF0;
constexpr quint8 LinkStatusMarker = 0xED;
constexpr quint8 MatchCode = 0x13;
constexpr quint8 MatchMarker = 0xE2;

// Everything each notification reads lies within its first 10 bytes.
constexpr int StatusLength = 10;
constexpr int BatteryLength = 9;
constexpr int LinkStatusLength = 9;
constexpr int MatchLength = 2;

quint8 at(const QByteArray& report, int index) {
    return quint8(report.at(index));
}

template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// Clang 14 (the fuzzing build) deduces no aggregate's template arguments without a guide.
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

std::optional<Notification> NotificationDecoder::decode(const QByteArray& report) {
    if (report.isEmpty())
        return std::nullopt;
    const quint8 code = at(report, 0);
    if (code == StatusCode && report.size() >= StatusLength && at(report, 8) != StatusIgnoredLevel)
        return StatusNotice{at(report, 8) - 1, at(report, 9) - 1};
    if (code == BatteryCode && report.size() >= BatteryLength)
        return BatteryNotice{at(report, 7), at(report, 8)};
    if (code == LinkStatusCode && report.size() >= LinkStatusLength && at(report, 1) == LinkStatusMarker)
        return MouseStatusNotice{at(report, 8)};
    if (code == MatchCode && report.size() >= MatchLength && at(report, 1) == MatchMarker)
        return MatchNotice{};
    return std::nullopt;
}

QString NotificationDecoder::name(const Notification& notification) {
    return std::visit(Overloaded{
                          [](const StatusNotice&) { return QStringLiteral("statu"); },
                          [](const BatteryNotice&) { return QStringLiteral("battery"); },
                          [](const MouseStatusNotice&) { return QStringLiteral("mouse_status"); },
                          [](const MatchNotice&) { return QStringLiteral("match"); },
                      },
                      notification);
}
