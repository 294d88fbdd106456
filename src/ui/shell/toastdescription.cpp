/*
 * Turns toasts' enumerations into names and back, and builds descriptions from QML objects and
 * from failures. One table per enumeration serves both directions, so a name that is read is also
 * the name that is given out. The failure makers meet in failed(), which alone decides how an
 * error toast looks.
 */
#include "ui/shell/toastdescription.h"

#include <algorithm>
#include <utility>

namespace {

// A view of a constant array that lives as long as the table declared with it, so handing a table
// over by value copies no entries.
template <typename Enum> using NameTable = std::initializer_list<std::pair<Enum, QLatin1String>>;

const NameTable<ToastDescription::Status> statusNames{
    {ToastDescription::Status::Success, QLatin1String("success")},
    {ToastDescription::Status::Error, QLatin1String("error")},
    {ToastDescription::Status::Info, QLatin1String("info")}};
const NameTable<ToastDescription::Duration> durationNames{
    {ToastDescription::Duration::Short, QLatin1String("short")},
    {ToastDescription::Duration::Long, QLatin1String("long")}};
const NameTable<ToastDescription::Placement> placementNames{
    {ToastDescription::Placement::Top, QLatin1String("top")},
    {ToastDescription::Placement::BottomRight, QLatin1String("bottomRight")}};
const NameTable<ToastDescription::Scheme> schemeNames{
    {ToastDescription::Scheme::FromStatus, QLatin1String("")},
    {ToastDescription::Scheme::Blue, QLatin1String("blue")}};

// A value without an entry gives a null string. A new enumerator therefore needs its line in the
// table above, or it reaches the view without a name.
template <typename Enum> QString nameOf(NameTable<Enum> table, Enum value) {
    const auto found =
        std::find_if(table.begin(), table.end(), [value](const auto& e) { return e.first == value; });
    return found == table.end() ? QString() : QString(found->second);
}

// The entry under `key` when it names one of the table's values, otherwise `fallback`.
template <typename Enum>
Enum valueOf(NameTable<Enum> table, const QVariantMap& map, const QString& key, Enum fallback) {
    // The comparison is exact: "long" is found, "Long" is not and leaves the fallback.
    const QString name = map.value(key).toString();
    const auto found =
        std::find_if(table.begin(), table.end(), [&name](const auto& e) { return e.second == name; });
    return found == table.end() ? fallback : found->first;
}

} // namespace

ToastDescription ToastDescription::fromVariantMap(const QVariantMap& map) {
    // Starts from the struct's own defaults, which are then handed back as the fallbacks below, so
    // that they are written down in the header alone.
    ToastDescription toast;
    toast.title = map.value(QStringLiteral("title")).toString();
    toast.description = map.value(QStringLiteral("description")).toString();
    toast.values = map.value(QStringLiteral("values")).toMap();
    toast.status = valueOf(statusNames, map, QStringLiteral("status"), toast.status);
    toast.duration = valueOf(durationNames, map, QStringLiteral("duration"), toast.duration);
    toast.placement = valueOf(placementNames, map, QStringLiteral("placement"), toast.placement);
    // The default stands in only for a missing key. A key that is present is converted, so 0 or
    // "false" makes the toast not closable.
    toast.closable = map.value(QStringLiteral("closable"), toast.closable).toBool();
    toast.checkMark = map.value(QStringLiteral("checkMark"), toast.checkMark).toBool();
    toast.scheme = valueOf(schemeNames, map, QStringLiteral("scheme"), toast.scheme);
    // A missing or unreadable number converts to 0, and a negative one is raised to it: -20 gives
    // 0, 48 stays 48.
    toast.topOffset = std::max(0, map.value(QStringLiteral("topOffset")).toInt());
    toast.delay = std::chrono::milliseconds(std::max(0, map.value(QStringLiteral("delay")).toInt()));
    return toast;
}

QString ToastDescription::statusName(Status status) {
    return nameOf(statusNames, status);
}

QString ToastDescription::placementName(Placement placement) {
    return nameOf(placementNames, placement);
}

QString ToastDescription::schemeName(Scheme scheme) {
    return nameOf(schemeNames, scheme);
}

ToastDescription ToastDescription::failed(const Failure& failure, const QString& title) {
    // Fields not named here keep their defaults: no delay, no offset, no check mark. A failure
    // without values shows for the short time, one with at least one value for the long time.
    return ToastDescription{.title = title,
                            .description = failure.key,
                            .values = failure.values,
                            .status = Status::Error,
                            .duration = failure.values.isEmpty() ? Duration::Short : Duration::Long,
                            .placement = Placement::Top,
                            .closable = true};
}

ToastDescription ToastDescription::notReached(const QString& title) {
    return failed(Failure::notReached(Failure::Kind::NoAnswer, {}), title);
}

std::optional<ToastDescription> ToastDescription::notKept(const QString& title, EditLanding landing,
                                                          const QString& profileName) {
    // The landing decides by way of failureOf(); a failure it gives is shown like the others, and
    // an empty outcome means there is nothing to tell.
    if (const Outcome failure = failureOf(landing, profileName, {}))
        return failed(*failure, title);
    return std::nullopt;
}
