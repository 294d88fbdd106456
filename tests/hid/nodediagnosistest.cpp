/*
 * Checks the chain from raw access facts to the single problem a user is told to mend. Hand-built
 * facts go through NodeDiagnosis::judge, and the verdict's flags and problem list are compared
 * with what each row expects. Below that, PosixAcl::parse is fed bytes laid out like the kernel's
 * attribute, and NodePermissions::allowReadWrite is tried on modes and access lists. commandNode()
 * and atTheSeat() together describe a node closed by one missing ACL entry, and the diagnosis rows
 * depart from that pair. The last test keeps the rule text in the program equal to the rule file
 * on disk.
 */
#include "hid/diagnosis/nodediagnosis.h"

#include "hid/diagnosis/udevrule.h"
#include "hid/hidregistry.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

using Kind = AccessProblem::Kind;
using Tag = PosixAcl::Tag;

// QTest stores data columns by metatype, so the types passed to addColumn and QFETCH are declared
// here, ahead of their first use.
Q_DECLARE_METATYPE(NodePermissions)
Q_DECLARE_METATYPE(UserIds)
Q_DECLARE_METATYPE(NodeFacts)
Q_DECLARE_METATYPE(SystemFacts)
Q_DECLARE_METATYPE(std::optional<Kind>)

namespace {

// Alice serves as user id and as primary group id in AliceIds, so a Tag::Group entry with id 1000
// matches her as well.
constexpr unsigned Alice = 1000;
constexpr unsigned Bob = 1001;
constexpr unsigned Plugdev = 46;
// A group that AliceIds does not list, for the row in which an ACL entry must not match.
constexpr unsigned Input = 104;

const UserIds AliceIds{Alice, Alice, {Plugdev}};
const UserIds Root{0, 0, {}};

// Builds an access list in the order owner, named entries, owning group, mask, other. Order
// matters, because readsTheKernelsAccessList compares the entries with a parsed list one by one.
// Permissions are octal digits: 6 is read and write, 4 is read alone. With the defaults the owning
// group gets nothing and the mask of 6 takes nothing from a named entry's 6.
PosixAcl acl(const QList<PosixAcl::Entry>& named, int groupObj = 0, std::optional<int> mask = 6) {
    PosixAcl list;
    list.entries << PosixAcl::Entry{Tag::UserObj, 6, 0} << named
                 << PosixAcl::Entry{Tag::GroupObj, groupObj, 0};
    if (mask)
        list.entries << PosixAcl::Entry{Tag::Mask, *mask, 0};
    list.entries << PosixAcl::Entry{Tag::Other, 0, 0};
    return list;
}

// What the kernel hands over for a list: little-endian, version 2, eight bytes an entry.
QByteArray bytesOf(const QList<std::array<quint32, 3>>& entries, quint32 version = 2) {
    // Four bytes of version, then eight for each entry: the five entries of
    // readsTheKernelsAccessList give 44 bytes.
    QByteArray bytes(4 + entries.size() * 8, '\0');
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    qToLittleEndian<quint32>(version, data);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Within an entry the tag lies at offset 0, the permissions at 2 and the id at 4. Entry 1
        // thus starts at byte 12, with its permissions at 14 and its id at 16.
        qToLittleEndian<quint16>(quint16(entries[i][0]), data + 4 + i * 8);
        qToLittleEndian<quint16>(quint16(entries[i][1]), data + 6 + i * 8);
        qToLittleEndian<quint32>(entries[i][2], data + 8 + i * 8);
    }
    return bytes;
}

// The baseline node: it belongs to the program and carries the uaccess tag, but its mode lets in
// no ordinary user. Rows copy it and change what they are about, so a change here shifts the
// expected result of many rows.
NodeFacts commandNode() {
    NodeFacts node;
    node.syspath = QStringLiteral("/sys/devices/x/hidraw/hidraw3");
    node.devnode = QStringLiteral("/dev/hidraw3");
    node.info.vendorId = 0xA8A5;
    node.info.productId = 0x5120;
    node.info.productName = QStringLiteral("USB DONGLE");
    node.info.interfaceNumber = 1;
    // The collections make judge() count the node as used; leavesTheSystemsOwnInterfacesAlone
    // swaps just these and gets the opposite.
    node.info.collections = QList<HidCollection>{HidRegistry::CommandInterface};
    // Root's node with mode 0600 and no ACL: Alice can get in solely through an entry that names
    // her or one of her groups.
    node.permissions = NodePermissions{0600, 0, 0, std::nullopt};
    node.uaccessTagged = true;
    return node;
}

// Alice in a known, active, local session, with a rule installed. What matters about the rule path
// is that it is not empty; the "rule missing" row clears it.
SystemFacts atTheSeat() {
    return {AliceIds, LoginSession{QStringLiteral("3"), true, true, false},
            QStringLiteral("/usr/lib/udev/rules.d/70-krv512qx.rules")};
}

} // namespace

// QTest runs a slot once for each row that the slot of the same name ending in _data adds, so the
// two must agree on column names and types.
class NodeDiagnosisTest : public QObject {
    Q_OBJECT

private slots:
    void judgesReadAndWriteAsTheKernelDoes_data();
    void judgesReadAndWriteAsTheKernelDoes();
    void readsTheKernelsAccessList();
    void namesTheOneStepThatOpensAClosedNode_data();
    void namesTheOneStepThatOpensAClosedNode();
    void warnsOfWhatHindersAnOpenableNode();
    void leavesTheSystemsOwnInterfacesAlone();
    void theRuleItWritesIsTheOneThePackageShips();
};

void NodeDiagnosisTest::judgesReadAndWriteAsTheKernelDoes_data() {
    QTest::addColumn<NodePermissions>("node");
    QTest::addColumn<UserIds>("user");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("root opens anything") << NodePermissions{0000, 0, 0, std::nullopt} << Root << true;
    QTest::newRow("root's node, mode only") << NodePermissions{0600, 0, 0, std::nullopt} << AliceIds << false;
    QTest::newRow("owner") << NodePermissions{0600, Alice, 0, std::nullopt} << AliceIds << true;
    // Alice is the owner and also in Plugdev. The owner digit 4 decides, and neither the group's 6
    // nor the others' 6 makes up for the missing write.
    QTest::newRow("owner may only read")
        << NodePermissions{0466, Alice, Plugdev, std::nullopt} << AliceIds << false;
    QTest::newRow("supplementary group")
        << NodePermissions{0660, 0, Plugdev, std::nullopt} << AliceIds << true;
    QTest::newRow("group may only read")
        << NodePermissions{0640, 0, Plugdev, std::nullopt} << AliceIds << false;
    QTest::newRow("other") << NodePermissions{0666, 0, 0, std::nullopt} << AliceIds << true;
    // Plugdev matches with digit 0, which settles the matter: the 6 for others is not reached.
    QTest::newRow("a group that matches denies before other")
        << NodePermissions{0606, 0, Plugdev, std::nullopt} << AliceIds << false;
    QTest::newRow("ACL names the user")
        << NodePermissions{0660, 0, 0, acl({{Tag::User, 6, Alice}})} << AliceIds << true;
    QTest::newRow("ACL names another user")
        << NodePermissions{0660, 0, 0, acl({{Tag::User, 6, Bob}})} << AliceIds << false;
    // The entry's 6 masked with 4 leaves 4, so write is gone. Where a list exists, the mode's
    // group digit shows the mask, hence 0640 here.
    QTest::newRow("the mask takes write from the user's entry")
        << NodePermissions{0640, 0, 0, acl({{Tag::User, 6, Alice}}, 0, 4)} << AliceIds << false;
    QTest::newRow("ACL names a group of the user")
        << NodePermissions{0660, 0, 0, acl({{Tag::Group, 6, Plugdev}})} << AliceIds << true;
    // Plugdev as owning group gives just 4, but the entry for group 1000, Alice's primary group,
    // gives 6. A first match that falls short does not end the search among groups.
    QTest::newRow("any matching group that grants all will do")
        << NodePermissions{0660, 0, Plugdev, acl({{Tag::Group, 6, Alice}}, 4)} << AliceIds << true;
    // The entry naming Alice gives 4 and ends the search, although the owning group Plugdev would
    // give her 6.
    QTest::newRow("a named user's entry decides before the groups")
        << NodePermissions{0660, 0, Plugdev, acl({{Tag::User, 4, Alice}}, 6)} << AliceIds << false;
    QTest::newRow("ACL of a group the user is not in")
        << NodePermissions{0660, 0, 0, acl({{Tag::Group, 6, Input}})} << AliceIds << false;
}

void NodeDiagnosisTest::judgesReadAndWriteAsTheKernelDoes() {
    QFETCH(NodePermissions, node);
    QFETCH(UserIds, user);
    QFETCH(bool, allowed);
    // Read and write are asked for together, so a row that grants read alone expects false.
    QCOMPARE(node.allowReadWrite(user), allowed);
}

void NodeDiagnosisTest::readsTheKernelsAccessList() {
    // As getfacl shows a node udev gave user 1000: user::rw- user:1000:rw- group::--- mask::rw- other::---
    const QByteArray udevs = bytesOf({{0x01, 6, 0xFFFFFFFF},
                                      {0x02, 6, 1000},
                                      {0x04, 0, 0xFFFFFFFF},
                                      {0x10, 6, 0xFFFFFFFF},
                                      {0x20, 0, 0xFFFFFFFF}});
    const std::optional<PosixAcl> read = PosixAcl::parse(udevs);
    QVERIFY(read);
    // The bytes hold 0xFFFFFFFF as the id of the unnamed entries while acl() puts 0 there, so
    // equality here relies on that id making no difference.
    QCOMPARE(read->entries, acl({{Tag::User, 6, Alice}}).entries);
    const NodePermissions node{0660, 0, 0, read};
    // The text gives mode, owner and group, then the named entries and the mask. The owner, group
    // and other entries are left out, as the mode already tells them.
    QCOMPARE(node.describe(), QStringLiteral("0660 0:0 user:1000:rw- mask::rw-"));

    QVERIFY(!PosixAcl::parse({}));
    QVERIFY(!PosixAcl::parse(bytesOf({{0x01, 6, 0}}, 1)));            // another version
    // Four bytes plus eight, less one, is 11: not a whole number of entries.
    QVERIFY(!PosixAcl::parse(bytesOf({{0x01, 6, 0}}).chopped(1)));    // an entry cut short
    QVERIFY(!PosixAcl::parse(bytesOf({{0x01, 6, 0}, {0x40, 6, 0}}))); // an unknown tag
    // A header without entries is a valid empty list, unlike the empty array above, which has no
    // version to read.
    QCOMPARE(PosixAcl::parse(bytesOf({}))->entries.size(), 0);
}

// An empty blocking column means the node can be opened; an empty command means that the problem
// comes without a shell command to mend it.
void NodeDiagnosisTest::namesTheOneStepThatOpensAClosedNode_data() {
    QTest::addColumn<NodeFacts>("node");
    QTest::addColumn<SystemFacts>("system");
    QTest::addColumn<std::optional<Kind>>("blocking");
    QTest::addColumn<QString>("command");

    NodeFacts withAcl = commandNode();
    withAcl.permissions->acl = acl({{Tag::User, 6, Alice}});
    QTest::newRow("the seat's user, named in the ACL")
        << withAcl << atTheSeat() << std::optional<Kind>() << QString();
    // Neither session nor rule is present, yet nothing is reported: what is missing counts only
    // once access fails.
    QTest::newRow("root, without any rule")
        << commandNode() << SystemFacts{Root, {}, {}} << std::optional<Kind>() << QString();

    // The ACL entry is missing here too, but the rule comes first, since without it no entry is to
    // be expected.
    SystemFacts noRule = atTheSeat();
    noRule.installedRule.clear();
    QTest::newRow("rule missing") << commandNode() << noRule << std::optional(Kind::RuleMissing)
                                  << UdevRule::installCommand();

    NodeFacts untagged = commandNode();
    untagged.uaccessTagged = false;
    QTest::newRow("rule not applied")
        << untagged << atTheSeat() << std::optional(Kind::RuleNotApplied) << UdevRule::applyCommand();

    SystemFacts overSsh = atTheSeat();
    overSsh.session.remote = true;
    QTest::newRow("over SSH") << commandNode() << overSsh << std::optional(Kind::RemoteSession) << QString();

    SystemFacts outside = atTheSeat();
    outside.session = {};
    QTest::newRow("outside a session")
        << commandNode() << outside << std::optional(Kind::NoSession) << QString();

    // The session id 3 from atTheSeat() ends up in the expected command.
    SystemFacts inactive = atTheSeat();
    inactive.session.active = false;
    QTest::newRow("an inactive seat") << commandNode() << inactive << std::optional(Kind::InactiveSession)
                                      << QStringLiteral("loginctl activate 3");

    QTest::newRow("tagged, active, yet no ACL entry")
        << commandNode() << atTheSeat() << std::optional(Kind::AclMissing) << QString();

    // Empty permissions stand for an absent device node. Root is used to show that even full
    // rights do not help then.
    NodeFacts gone = commandNode();
    gone.permissions.reset();
    QTest::newRow("no device node") << gone << SystemFacts{Root, {}, {}} << std::optional(Kind::NoNode)
                                    << QString();
}

void NodeDiagnosisTest::namesTheOneStepThatOpensAClosedNode() {
    QFETCH(NodeFacts, node);
    QFETCH(SystemFacts, system);
    QFETCH(std::optional<Kind>, blocking);
    QFETCH(QString, command);

    const NodeVerdict verdict = NodeDiagnosis::judge(node, system);
    QVERIFY(verdict.used);
    QCOMPARE(verdict.usable(), !blocking.has_value());
    const std::optional<AccessProblem> found = verdict.blocking();
    QCOMPARE(found ? std::optional(found->kind) : std::nullopt, blocking);
    // One reason at a time: the first to mend, as the others may vanish with it.
    QCOMPARE(verdict.problems.size(), blocking ? 1 : 0);
    if (found) {
        QCOMPARE(found->command, command);
        QCOMPARE(found->values.value(QStringLiteral("product")), QStringLiteral("USB DONGLE"));
    }
}

// Problems of this kind leave the node usable: usable() stays true while the list holds two
// entries, so an empty list is not the test for usability.
void NodeDiagnosisTest::warnsOfWhatHindersAnOpenableNode() {
    NodeFacts node = commandNode();
    node.granted = false;
    node.lockHolder = LockHolder{4242, QStringLiteral("krv512qx")};
    const NodeVerdict verdict = NodeDiagnosis::judge(node, SystemFacts{Root, {}, {}});
    QVERIFY(verdict.usable());
    QVERIFY(!verdict.blocking());
    QCOMPARE(verdict.problems.size(), 2);
    QCOMPARE(verdict.problems.at(0).kind, Kind::NotGranted);
    QCOMPARE(verdict.problems.at(1).kind, Kind::LockHeld);
    QCOMPARE(verdict.problems.at(1).values.value(QStringLiteral("pid")), QStringLiteral("4242"));
    QCOMPARE(verdict.problems.at(1).values.value(QStringLiteral("program")), QStringLiteral("krv512qx"));
    QCOMPARE(verdict.problems.at(1).textKey(), QStringLiteral("diagnoseLockHeld"));
    QCOMPARE(verdict.problems.at(1).mendKey(), QStringLiteral("diagnoseLockHeldMend"));

    node.granted = true;
    node.lockHolder.reset();
    QVERIFY(NodeDiagnosis::judge(node, SystemFacts{Root, {}, {}}).problems.isEmpty());
}

// Just the collections differ from the baseline. Although Alice cannot open this node and it is
// not granted, no problem may be listed, so an empty list does not mean usable either.
void NodeDiagnosisTest::leavesTheSystemsOwnInterfacesAlone() {
    NodeFacts pointer = commandNode();
    pointer.info.collections = QList<HidCollection>{{1, 2}};
    pointer.granted = false;
    const NodeVerdict verdict = NodeDiagnosis::judge(pointer, atTheSeat());
    QVERIFY(!verdict.used);
    QVERIFY(!verdict.openable);
    QVERIFY(!verdict.usable());
    QVERIFY(verdict.problems.isEmpty());
}

void NodeDiagnosisTest::theRuleItWritesIsTheOneThePackageShips() {
    QFile shipped(QStringLiteral(KRV_UDEV_RULE));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QStringList rules;
    for (const QByteArray& line : shipped.readAll().split('\n')) {
        // Comments and blank lines in the shipped file are free to change; the remaining lines
        // must match UdevRule::lines() in text and order.
        if (!line.isEmpty() && !line.startsWith('#'))
            rules << QString::fromUtf8(line);
    }
    QCOMPARE(UdevRule::lines(), rules);
    QCOMPARE(QStringLiteral(KRV_UDEV_RULE).section(QLatin1Char('/'), -1), UdevRule::FileName);
    // Pasted into a shell, the command writes those lines: each stands whole inside single quotes.
    for (const QString& rule : rules)
        QVERIFY(UdevRule::installCommand().contains(QLatin1Char('\'') + rule + QLatin1Char('\'')));
}

QTEST_GUILESS_MAIN(NodeDiagnosisTest)
#include "nodediagnosistest.moc"
