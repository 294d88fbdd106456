/*
 * Turns the facts and verdicts gathered for each device node into the text and the JSON object of
 * one command output. render() writes the user, session and rule lines, then goes through the
 * nodes once, adding a text block and a JSON object for each, and closes with the summary. Strings
 * that come from the system or a device are escaped for the terminal in the text but go into the
 * JSON as they are. The summary, the JSON count and the exit code take their number from
 * usableCount(), so they agree.
 */
#include "cli/diagnosisreport.h"

#include "cli/recordviews.h"
#include "cli/terminaltext.h"
#include "i18n/textcatalogue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace {

QString yesNo(bool value) {
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// Pages are four hexadecimal digits each, repeats dropped with the first place kept: collections
// on pages 1, 1 and 12 give "0001,000c". Collections that were not read give "unknown", which is
// different from having none.
QString usagePages(const HidDeviceInfo& info) {
    if (!info.collections)
        return QStringLiteral("unknown");
    QStringList pages;
    for (const HidCollection& collection : *info.collections)
        pages << QStringLiteral("%1").arg(collection.usagePage, 4, 16, QLatin1Char('0'));
    pages.removeDuplicates();
    return pages.join(QLatin1Char(','));
}

// Null keeps "not known" apart from false.
QJsonValue optionalBool(const std::optional<bool>& value) {
    return value ? QJsonValue(*value) : QJsonValue();
}

} // namespace

DiagnosisReport::DiagnosisReport(SystemFacts system, QList<Node> nodes, Translate english)
    : m_system(std::move(system)), m_nodes(std::move(nodes)), m_english(std::move(english)) {}

// The problem carries only a text key and values; the English sentence is looked up here and its
// placeholders are filled from the values. mendText() does the same with the key of the mending
// step.
QString DiagnosisReport::problemText(const AccessProblem& problem) const {
    return TextCatalogue::fill(m_english(problem.textKey()), problem.values);
}

QString DiagnosisReport::mendText(const AccessProblem& problem) const {
    return TextCatalogue::fill(m_english(problem.mendKey()), problem.values);
}

int DiagnosisReport::usableCount() const {
    return int(
        std::count_if(m_nodes.begin(), m_nodes.end(), [](const Node& n) { return n.verdict.usable(); }));
}

// Builds the block from the heading down to the problems. Lines for facts that may be missing are
// left out or say so, so the number of lines differs from node to node.
QString DiagnosisReport::nodeText(const Node& node) const {
    const NodeFacts& facts = node.facts;
    QString text =
        QStringLiteral("%1  %2  %3  interface %4  usage page %5\n")
            .arg(TerminalText::escaped(facts.devnode), TerminalText::escaped(facts.info.productName),
                 RecordViews::usbId(facts.info.vendorId, facts.info.productId))
            .arg(facts.info.interfaceNumber)
            .arg(usagePages(facts.info));
    // An interface the program does not use ends here: its permissions, lock and problems would
    // only mislead a reader of the text. nodeJson() still reports them.
    if (!node.verdict.used) {
        text += QStringLiteral("  the system's own interface; the program does not use it\n");
        return text;
    }
    const QString permissions =
        facts.permissions ? facts.permissions->describe() : QStringLiteral("no device node");
    text += QStringLiteral("  may open: %1 (%2)\n").arg(yesNo(node.verdict.openable), permissions);
    text += QStringLiteral("  udev rule applied: %1\n").arg(yesNo(facts.uaccessTagged));
    // Left out when nothing is known about a grant, as "no" would claim one was refused.
    if (facts.granted)
        text += QStringLiteral("  granted in the configurator: %1\n").arg(yesNo(*facts.granted));
    text += QStringLiteral("  device lock: %1\n")
                .arg(facts.lockHolder ? QStringLiteral("held by %1 (pid %2)")
                                            .arg(TerminalText::escaped(facts.lockHolder->program))
                                            .arg(facts.lockHolder->pid)
                                      : QStringLiteral("free"));
    // Three cases: the mouse answered, so its readings are shown; the node is usable but silent,
    // so the hint asks about power and range; or the node is not usable, and the problems below
    // explain why.
    if (node.readings)
        text += QStringLiteral("  firmware %1, battery %2, connection %3\n")
                    .arg(TerminalText::escaped(node.readings->version),
                         RecordViews::batteryText(node.readings->battery, node.readings->charging),
                         RecordViews::connectionName(node.readings->connection));
    else if (node.verdict.usable())
        text += QStringLiteral(
            "  the mouse did not answer; is it switched on and, through the receiver, in range?\n");
    for (const AccessProblem& problem : node.verdict.problems) {
        // Both texts go in with one arg call, so that a percent sign and digit inside the first is
        // not taken for the place of the second.
        text +=
            QStringLiteral("  problem: %1\n    mend: %2\n")
                .arg(TerminalText::escaped(problemText(problem)), TerminalText::escaped(mendText(problem)));
        if (!problem.command.isEmpty())
            text += QStringLiteral("      %1\n").arg(TerminalText::escaped(problem.command));
    }
    return text;
}

// Facts known of every node are always present as keys, with null where there is no value. The
// readings differ: firmware, battery, charging and connection are keys only when the mouse
// answered, so a script must test for them.
QJsonObject DiagnosisReport::nodeJson(const Node& node) const {
    const NodeFacts& facts = node.facts;
    // The list of usage pages is the text form split at its commas: "0001,000c" becomes two
    // strings, and "unknown" a list with that one word.
    QJsonObject object{
        {QStringLiteral("devnode"), facts.devnode},
        {QStringLiteral("syspath"), facts.syspath},
        {QStringLiteral("productName"), facts.info.productName},
        {QStringLiteral("vendorId"), facts.info.vendorId},
        {QStringLiteral("productId"), facts.info.productId},
        {QStringLiteral("id"), RecordViews::usbId(facts.info.vendorId, facts.info.productId)},
        {QStringLiteral("interface"), facts.info.interfaceNumber},
        {QStringLiteral("usagePages"),
         QJsonArray::fromStringList(usagePages(facts.info).split(QLatin1Char(',')))},
        {QStringLiteral("used"), node.verdict.used},
        {QStringLiteral("openable"), node.verdict.openable},
        {QStringLiteral("usable"), node.verdict.usable()},
        {QStringLiteral("permissions"),
         facts.permissions ? QJsonValue(facts.permissions->describe()) : QJsonValue()},
        {QStringLiteral("udevRuleApplied"), facts.uaccessTagged},
        {QStringLiteral("granted"), optionalBool(facts.granted)},
    };
    // Null means that no process was found holding the lock.
    object.insert(QStringLiteral("lockHolder"),
                  facts.lockHolder
                      ? QJsonValue(QJsonObject{{QStringLiteral("pid"), facts.lockHolder->pid},
                                               {QStringLiteral("program"), facts.lockHolder->program}})
                      : QJsonValue());
    if (node.readings) {
        object.insert(QStringLiteral("firmware"), node.readings->version);
        // Without a battery level the charging flag says nothing either, so both become null
        // rather than a level of its own and a false.
        object.insert(QStringLiteral("battery"),
                      node.readings->battery ? QJsonValue(*node.readings->battery) : QJsonValue());
        object.insert(QStringLiteral("charging"),
                      node.readings->battery ? QJsonValue(node.readings->charging) : QJsonValue());
        object.insert(QStringLiteral("connection"), RecordViews::connectionName(node.readings->connection));
    }
    QJsonArray problems;
    for (const AccessProblem& problem : node.verdict.problems)
        problems.append(QJsonObject{{QStringLiteral("kind"), problem.name()},
                                    {QStringLiteral("blocksUse"), problem.blocksUse()},
                                    {QStringLiteral("text"), problemText(problem)},
                                    {QStringLiteral("mend"), mendText(problem)},
                                    {QStringLiteral("command"), problem.command}});
    object.insert(QStringLiteral("problems"), problems);
    return object;
}

// Usable nodes are counted against those the program uses, not against all listed: with three
// nodes, one of them the system's own interface and one usable, the line reads "1 of 2 device(s)
// can be used".
QString DiagnosisReport::summary() const {
    if (m_nodes.isEmpty())
        return QStringLiteral("no KRV512QX mouse or receiver found; is it plugged in?\n");
    const int used =
        int(std::count_if(m_nodes.begin(), m_nodes.end(), [](const Node& n) { return n.verdict.used; }));
    const int usable = usableCount();
    if (usable == 0)
        return QStringLiteral("none of %1 device(s) can be used; mend the first problem above, then run "
                              "diagnose again\n")
            .arg(used);
    return QStringLiteral("%1 of %2 device(s) can be used\n").arg(usable).arg(used);
}

CommandOutput DiagnosisReport::render() const {
    QString text;
    const LoginSession& session = m_system.session;
    // The primary group comes first, and is dropped from the rest if listed there again: gid 1000
    // with groups 998 and 1000 gives "1000,998". The JSON keeps gid and groups apart, as they were
    // read.
    text += QStringLiteral("user %1, groups %2\n").arg(m_system.user.uid).arg([this] {
        QStringList groups{QString::number(m_system.user.gid)};
        for (const unsigned group : m_system.user.groups)
            groups << QString::number(group);
        groups.removeDuplicates();
        return groups.join(QLatin1Char(','));
    }());
    // The session's id decides whether there is one to describe; an empty id makes the other two
    // words meaningless.
    text +=
        QStringLiteral("login session: %1\n")
            .arg(session.id.isEmpty()
                     ? QStringLiteral("none")
                     : QStringLiteral("%1, %2, %3")
                           .arg(TerminalText::escaped(session.id),
                                session.remote ? QStringLiteral("remote") : QStringLiteral("local"),
                                session.active ? QStringLiteral("active") : QStringLiteral("not active")));
    text += QStringLiteral("udev rule: %1\n")
                .arg(m_system.installedRule.isEmpty() ? QStringLiteral("not installed")
                                                      : TerminalText::escaped(m_system.installedRule));
    QJsonArray nodes;
    for (const Node& node : m_nodes) {
        text += QLatin1Char('\n') + nodeText(node);
        nodes.append(nodeJson(node));
    }
    text += QLatin1Char('\n') + summary();

    QJsonArray groups;
    // QJsonValue takes no unsigned number, and an int could turn a large id negative, so user and
    // group ids are widened to 64 bits.
    for (const unsigned group : m_system.user.groups)
        groups.append(qint64(group));
    const QJsonObject json{
        {QStringLiteral("user"), QJsonObject{{QStringLiteral("uid"), qint64(m_system.user.uid)},
                                             {QStringLiteral("gid"), qint64(m_system.user.gid)},
                                             {QStringLiteral("groups"), groups}}},
        {QStringLiteral("session"), QJsonObject{{QStringLiteral("id"), session.id},
                                                {QStringLiteral("known"), session.known},
                                                {QStringLiteral("active"), session.active},
                                                {QStringLiteral("remote"), session.remote}}},
        {QStringLiteral("udevRule"),
         m_system.installedRule.isEmpty() ? QJsonValue() : QJsonValue(m_system.installedRule)},
        {QStringLiteral("nodes"), nodes},
        {QStringLiteral("usable"), usableCount()},
    };
    CommandOutput output{json, text};
    // One usable node is enough for success, even when others have problems. A usable node whose
    // mouse stayed silent counts too, since the verdict decides and not the readings.
    output.code = usableCount() > 0 ? ExitCode::Done : ExitCode::NoDevice;
    return output;
}
