#include "cli/recordviews.h"

#include "cli/texttable.h"
#include "protocol/deviceinfo.h"
#include "session/rules/macrotypes.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

const QStringList ButtonPlaces{QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("middle"),
                               QStringLiteral("backward"), QStringLiteral("forward")};

QString place(int index) {
    return index >= 0 && index < ButtonPlaces.size() ? ButtonPlaces.at(index) : QString::number(index);
}

QString macroType(int type, const Translate& english) {
    const QString key = MacroTypes::textKey(type);
    return key.isEmpty() ? QString::number(type) : english(key);
}

QString actionKind(int type) {
    switch (type) {
    case MacroAction::Key:
        return QStringLiteral("key");
    case MacroAction::Delay:
        return QStringLiteral("delay");
    case MacroAction::MouseButton:
        return QStringLiteral("mouse");
    }
    return QString::number(type);
}

} // namespace

QString RecordViews::connectionName(ConnectionKind connection) {
    switch (connection) {
    case ConnectionKind::Cable:
        return QStringLiteral("cable");
    case ConnectionKind::Receiver:
        return QStringLiteral("receiver");
    case ConnectionKind::NotRead:
        break;
    }
    return QStringLiteral("unknown");
}

QString RecordViews::usbId(int vendorId, int productId) {
    return QStringLiteral("%1:%2")
        .arg(vendorId, 4, 16, QLatin1Char('0'))
        .arg(productId, 4, 16, QLatin1Char('0'));
}

CommandOutput RecordViews::devices(const QList<HidDeviceEntry>& devices) {
    TextTable table;
    table.addRow({QStringLiteral("ADDRESS"), QStringLiteral("PRODUCT"), QStringLiteral("ID"),
                  QStringLiteral("CONNECTION")});
    QJsonArray list;
    for (const HidDeviceEntry& entry : devices) {
        const QString mode =
            connectionName(DeviceInfo::connectionKind(entry.productName, entry.vendorId, entry.productId));
        const QString id = usbId(entry.vendorId, entry.productId);
        table.addRow({entry.address, entry.productName, id, mode});
        list.append(QJsonObject{{QStringLiteral("address"), entry.address},
                                {QStringLiteral("productName"), entry.productName},
                                {QStringLiteral("vendorId"), entry.vendorId},
                                {QStringLiteral("productId"), entry.productId},
                                {QStringLiteral("id"), id},
                                {QStringLiteral("connection"), mode}});
    }
    return {list, table.render()};
}

CommandOutput RecordViews::info(const DeviceFacts& facts) {
    const QString id = usbId(facts.vendorId, facts.productId);
    const QString mode = connectionName(facts.connection);
    TextTable table;
    table.addRow({QStringLiteral("model"), facts.productName});
    table.addRow({QStringLiteral("id"), id});
    table.addRow({QStringLiteral("connection"), mode});
    table.addRow({QStringLiteral("firmware"), facts.version});
    table.addRow({QStringLiteral("battery"),
                  facts.battery ? QStringLiteral("%1%").arg(*facts.battery) : QStringLiteral("unknown")});
    table.addRow({QStringLiteral("charging"),
                  facts.battery ? (facts.charging ? QStringLiteral("yes") : QStringLiteral("no"))
                                : QStringLiteral("unknown")});
    QJsonObject object{
        {QStringLiteral("model"), facts.productName},   {QStringLiteral("vendorId"), facts.vendorId},
        {QStringLiteral("productId"), facts.productId}, {QStringLiteral("id"), id},
        {QStringLiteral("connection"), mode},           {QStringLiteral("firmware"), facts.version}};
    object.insert(QStringLiteral("battery"), facts.battery ? QJsonValue(*facts.battery) : QJsonValue());
    object.insert(QStringLiteral("charging"), facts.battery ? QJsonValue(facts.charging) : QJsonValue());
    return {object, table.render()};
}

CommandOutput RecordViews::battery(const BatteryReading& reading) {
    const QJsonObject object{
        {QStringLiteral("battery"), reading.level ? QJsonValue(*reading.level) : QJsonValue()},
        {QStringLiteral("charging"), reading.level ? QJsonValue(reading.charging) : QJsonValue()}};
    return {object, batteryText(reading.level, reading.charging) + u'\n', true};
}

QString RecordViews::batteryText(std::optional<int> level, bool charging) {
    if (!level)
        return QStringLiteral("unknown");
    return QStringLiteral("%1% %2").arg(*level).arg(charging ? QStringLiteral("charging")
                                                             : QStringLiteral("not charging"));
}

CommandOutput RecordViews::batteryGone() {
    const QJsonObject object{{QStringLiteral("battery"), QJsonValue()},
                             {QStringLiteral("charging"), QJsonValue()},
                             {QStringLiteral("disconnected"), true}};
    return {object, QStringLiteral("disconnected\n"), true};
}

CommandOutput RecordViews::config(const MouseConfig& config) {
    const QJsonObject object = config.toJson();
    TextTable table;
    for (const QString& field : MouseConfig::fieldNames())
        table.addRow({field, QString::number(object.value(field).toInt())});
    return {object, table.render()};
}

CommandOutput RecordViews::buttons(const QList<MouseKey>& keys, const KeyNaming& name) {
    TextTable table;
    table.addRow({QStringLiteral("INDEX"), QStringLiteral("BUTTON"), QStringLiteral("FUNCTION"),
                  QStringLiteral("NAME")});
    QJsonArray list;
    for (const MouseKey& key : keys) {
        const QString shownName = name(key);
        table.addRow({QString::number(key.index), place(key.index), key.function().bytesText(), shownName});
        QJsonObject object = key.toJson();
        object.insert(QStringLiteral("button"), place(key.index));
        object.insert(QStringLiteral("name"), shownName);
        list.append(object);
    }
    return {list, table.render()};
}

CommandOutput RecordViews::macros(const QList<MacroRecord>& macros, const Translate& english) {
    TextTable table;
    table.addRow(
        {QStringLiteral("INDEX"), QStringLiteral("ACTIONS"), QStringLiteral("TYPE"), QStringLiteral("NAME")});
    QJsonArray list;
    for (qsizetype index = 0; index < macros.size(); ++index) {
        const MacroRecord& macro = macros.at(index);
        table.addRow({QString::number(index), QString::number(macro.actions.size()),
                      macroType(macro.type, english), macro.name});
        list.append(QJsonObject{{QStringLiteral("index"), int(index)},
                                {QStringLiteral("name"), macro.name},
                                {QStringLiteral("type"), macro.type},
                                {QStringLiteral("actions"), int(macro.actions.size())}});
    }
    return {list, table.render()};
}

CommandOutput RecordViews::macro(int index, const MacroRecord& macro, const Translate& english) {
    TextTable header;
    header.addRow({QStringLiteral("macro"), QString::number(index)});
    header.addRow({QStringLiteral("name"), macro.name});
    header.addRow({QStringLiteral("type"),
                   QStringLiteral("%1 (%2)").arg(macro.type).arg(macroType(macro.type, english))});
    TextTable actions;
    actions.addRow({QStringLiteral("STEP"), QStringLiteral("KIND"), QStringLiteral("CODE"),
                    QStringLiteral("ACTION"), QStringLiteral("DELAY")});
    for (qsizetype step = 0; step < macro.actions.size(); ++step) {
        const MacroAction& action = macro.actions.at(step);
        const bool delay = action.type == MacroAction::Delay;
        actions.addRow({QString::number(step), actionKind(action.type), action.webCode, action.action,
                        delay ? QString::number(action.delay) : QString()});
    }
    QJsonObject object = macro.toJson();
    object.insert(QStringLiteral("index"), index);
    return {object, header.render() + QLatin1Char('\n') + actions.render()};
}

CommandOutput RecordViews::profiles(const QList<ProfileRecord>& profiles, int current,
                                    const Translate& english) {
    // The programs' column only where a profile has any, so that a list without links reads as before.
    const bool linked = std::any_of(profiles.begin(), profiles.end(),
                                    [](const ProfileRecord& profile) { return !profile.links.isEmpty(); });
    TextTable table;
    QStringList heading{QStringLiteral("INDEX"), QStringLiteral("ACTIVE"), QStringLiteral("NAME")};
    if (linked)
        heading << QStringLiteral("PROGRAMS");
    table.addRow(heading);
    QJsonArray list;
    for (qsizetype index = 0; index < profiles.size(); ++index) {
        const ProfileRecord& profile = profiles.at(index);
        const QString shownName = english(profile.name);
        QStringList row{QString::number(index), profile.active ? QStringLiteral("*") : QString(), shownName};
        if (linked)
            row << profile.links.join(QStringLiteral(", "));
        table.addRow(row);
        list.append(QJsonObject{{QStringLiteral("index"), int(index)},
                                {QStringLiteral("name"), profile.name},
                                {QStringLiteral("shownName"), shownName},
                                {QStringLiteral("active"), profile.active},
                                {QStringLiteral("current"), index == current},
                                {QStringLiteral("links"), QJsonArray::fromStringList(profile.links)}});
    }
    return {list, table.render()};
}
