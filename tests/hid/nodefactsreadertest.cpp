/*
 * Builds a fake machine's device tree in a directory of its own, reads it back with
 * NodeFactsReader, and hands the facts to NodeDiagnosis::judge. This covers the step the
 * hand-built facts of the diagnosis test skip: getting vendor, tags, mode and access list from
 * files. The fake must be complete before the reader is asked, and the judged user is derived from
 * the owner of the fake node so that results do not depend on who runs the test. Login sessions
 * are read the same way, from files in a temporary directory and a made-up environment.
 */
#include "hid/linux/nodefactsreader.h"

#include "fakemachine.h"
#include "hid/diagnosis/nodediagnosis.h"
#include "hid/hidregistry.h"
#include "hid/linux/usersessionreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/xattr.h>

using Kind = AccessProblem::Kind;

// Lets QTest carry the expected problem as a data column.
Q_DECLARE_METATYPE(std::optional<Kind>)

namespace {

// Someone who neither owns the fake nodes nor shares their group, whoever runs the test.
UserIds stranger(const QString& node) {
    // The node must still exist at this point, as its owner and group are read from the file;
    // judgesAFakeMachine therefore calls this before it removes the node.
    const QFileInfo info(node);
    // An owner of 1000 gives 5000, and root gives 4000. The result is not 0 in either case, so
    // root's free pass does not hide a closed node.
    const unsigned uid = info.ownerId() + 4000;
    return {uid, info.groupId() + 4000, {}};
}

const LoginSession AtTheSeat{QStringLiteral("3"), true, true, false};

} // namespace

// FakeMachine is created anew within a test, so nodes, tags and rules do not carry over from one
// test or row to the next.
class NodeFactsReaderTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheNodesOfTheKnownVendors();
    void judgesAFakeMachine_data();
    void judgesAFakeMachine();
    void readsTheAccessListUdevGave();
    void readsTheLoginSession();
};

// Two filters are told apart here: the reader drops nodes of unknown vendors, while usedByProgram
// later sorts out a known vendor's interfaces by their collections.
void NodeFactsReaderTest::readsTheNodesOfTheKnownVendors() {
    FakeMachine machine;
    machine.plug(2, 0xA8A5, 0, FakeMachine::PointerDescriptor, "2.4G USB DONGLE");
    machine.plug(3, 0xA8A5, 1, FakeMachine::CommandDescriptor, "2.4G USB DONGLE");
    // This node has the same descriptor as the command node, so the vendor id alone keeps it out
    // of the list.
    machine.plug(4, 0x046D, 1, FakeMachine::CommandDescriptor, "Another mouse");
    machine.tag(3, "G:seat\nG:uaccess\nQ:seat");
    const QList<NodeFacts> nodes = NodeFactsReader(machine.roots()).nodes();

    QCOMPARE(nodes.size(), 2);
    // The result follows the node numbers: hidraw2 comes first and hidraw3 second.
    const NodeFacts& command = nodes.at(1);
    QCOMPARE(command.devnode, machine.path(QStringLiteral("dev/hidraw3")));
    QVERIFY(command.syspath.endsWith(QStringLiteral("/hidraw/hidraw3")));
    QCOMPARE(command.info.vendorId, 0xA8A5);
    QCOMPARE(command.info.productId, 0x5120);
    // The expected name lacks the "2.4G" that the text given to plug() starts with.
    QCOMPARE(command.info.productName, QStringLiteral("USB DONGLE"));
    QCOMPARE(command.info.serialNumber, QStringLiteral("SN3"));
    QCOMPARE(command.info.interfaceNumber, 1);
    QCOMPARE(command.info.collections, QList<HidCollection>{HidRegistry::CommandInterface});
    QVERIFY(command.permissions);
    QCOMPARE(command.permissions->mode, 0600u);
    QVERIFY(command.uaccessTagged);
    QVERIFY(!command.granted);
    QVERIFY(!nodes.at(0).uaccessTagged);
    QCOMPARE(nodes.at(0).info.interfaceNumber, 0);
    // The pointer interface is listed, since its vendor is known, but is not one the program uses.
    QVERIFY(!NodeDiagnosis::usedByProgram(nodes.at(0).info));

    // Asking for a node by name applies the same vendor filter as listing does.
    QVERIFY(!NodeFactsReader(machine.roots()).node(QStringLiteral("hidraw4")));
    // A name that would lead out of the directory of nodes gives no result instead of being
    // followed.
    QVERIFY(!NodeFactsReader(machine.roots()).node(QStringLiteral("../../dev")));
    QVERIFY(NodeFactsReader(machine.roots()).node(QStringLiteral("hidraw3")));
}

void NodeFactsReaderTest::judgesAFakeMachine_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("ruleInstalled");
    QTest::addColumn<QByteArray>("tags");
    QTest::addColumn<bool>("nodePresent");
    QTest::addColumn<std::optional<Kind>>("blocking");

    // With mode 0666 the stranger gets in as "other", so the missing rule is no problem.
    QTest::newRow("readable by all") << 0666 << false << QByteArray() << true << std::optional<Kind>();
    QTest::newRow("unreadable, no rule")
        << 0600 << false << QByteArray() << true << std::optional(Kind::RuleMissing);
    // A tag is present, but not uaccess: having some tag is not enough to count the rule as
    // applied.
    QTest::newRow("rule not applied")
        << 0600 << true << QByteArray("G:seat") << true << std::optional(Kind::RuleNotApplied);
    QTest::newRow("applied, ACL missing")
        << 0600 << true << QByteArray("G:uaccess") << true << std::optional(Kind::AclMissing);
    // In udev's database G: lines list the tags a device has gathered and Q: lines those of its
    // last event. Either one naming uaccess counts as tagged, so the search moves on to the ACL.
    QTest::newRow("tagged at the last event only")
        << 0600 << true << QByteArray("Q:uaccess") << true << std::optional(Kind::AclMissing);
    QTest::newRow("node missing") << 0600 << true << QByteArray("G:uaccess") << false
                                  << std::optional(Kind::NoNode);
}

// The same judgement as in the diagnosis test, but with the facts read from files: a wrong result
// can come from the reader as well as from judge().
void NodeFactsReaderTest::judgesAFakeMachine() {
    QFETCH(int, mode);
    QFETCH(bool, ruleInstalled);
    QFETCH(QByteArray, tags);
    QFETCH(bool, nodePresent);
    QFETCH(std::optional<Kind>, blocking);

    FakeMachine machine;
    machine.plug(3, 0xA8A5, 1, FakeMachine::CommandDescriptor, "2.4G USB DONGLE");
    machine.setMode(3, mode);
    if (ruleInstalled)
        machine.installRule();
    if (!tags.isEmpty())
        machine.tag(3, tags);
    // Taken before the removal below, since the ids come from the node's file.
    const UserIds user = stranger(machine.path(QStringLiteral("dev/hidraw3")));
    if (!nodePresent)
        QVERIFY(QFile::remove(machine.path(QStringLiteral("dev/hidraw3"))));

    const NodeFactsReader reader(machine.roots());
    QCOMPARE(reader.installedRule().isEmpty(), !ruleInstalled);
    const std::optional<NodeFacts> node = reader.node(QStringLiteral("hidraw3"));
    // The node is found even in the row where its file under dev is gone. That is what allows
    // judge() to report NoNode instead of the device going unnoticed.
    QVERIFY(node);
    const NodeVerdict verdict =
        NodeDiagnosis::judge(*node, SystemFacts{user, AtTheSeat, reader.installedRule()});
    const std::optional<AccessProblem> found = verdict.blocking();
    QCOMPARE(found ? std::optional(found->kind) : std::nullopt, blocking);
    QCOMPARE(verdict.usable(), !blocking);
}

void NodeFactsReaderTest::readsTheAccessListUdevGave() {
    FakeMachine machine;
    machine.plug(3, 0xA8A5, 1, FakeMachine::CommandDescriptor, "2.4G USB DONGLE");
    machine.installRule();
    machine.tag(3, "G:uaccess");
    const QString node = machine.path(QStringLiteral("dev/hidraw3"));
    const UserIds user = stranger(node);
    // The list is made for the stranger's id, so mode 0600 alone would still keep that user out
    // and access has to come from the list.
    const QByteArray acl = FakeMachine::aclNaming(user.uid);
    // This needs a file system that keeps POSIX access lists. Where the call fails the test is
    // skipped, as the reader then has nothing to read.
    if (::setxattr(QFile::encodeName(node).constData(), "system.posix_acl_access", acl.constData(),
                   size_t(acl.size()), 0) != 0)
        QSKIP(qPrintable(
            QStringLiteral("this file system keeps no access lists: %1").arg(qt_error_string(errno))));

    const NodeFactsReader reader(machine.roots());
    const std::optional<NodeFacts> facts = reader.node(QStringLiteral("hidraw3"));
    // The checks run left to right, so a missing node or missing permissions fails here before the
    // access list is looked at.
    QVERIFY(facts && facts->permissions && facts->permissions->acl);
    QVERIFY(facts->permissions->describe().contains(QStringLiteral("user:%1:rw-").arg(user.uid)));
    const SystemFacts system{user, AtTheSeat, reader.installedRule()};
    QVERIFY(NodeDiagnosis::judge(*facts, system).usable());
    // The same list judged for a user it does not name.
    const UserIds other{user.uid + 1, user.gid, {}};
    // One id further on, nothing in the list matches: the rule is installed and the tag set, which
    // leaves the ACL entry as the reason.
    QCOMPARE(
        NodeDiagnosis::judge(*facts, SystemFacts{other, AtTheSeat, reader.installedRule()}).blocking()->kind,
        Kind::AclMissing);
}

// The directory holds one file of KEY=VALUE lines per session, named after the session id, and
// XDG_SESSION_ID picks the file.
void NodeFactsReaderTest::readsTheLoginSession() {
    QTemporaryDir sessions;
    FakeMachine::write(sessions.filePath(QStringLiteral("3")),
                       "UID=1000\nUSER=alice\nACTIVE=1\nIS_DISPLAY=1\nSEAT=seat0\n");
    FakeMachine::write(sessions.filePath(QStringLiteral("7")), "UID=1000\nACTIVE=0\nREMOTE=1\n");
    const UserSessionReader reader(sessions.path());
    // Splits at the first equals sign; later ones stay in the value.
    const auto environment = [](const QStringList& variables) {
        QProcessEnvironment env;
        for (const QString& variable : variables)
            env.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        return env;
    };

    const LoginSession seat = reader.session(environment({QStringLiteral("XDG_SESSION_ID=3")}));
    QVERIFY(seat.known && seat.active && !seat.remote);
    // The file of session 3 describes a local seat, yet SSH_CONNECTION in the environment is
    // enough to make the session remote.
    const LoginSession overSsh = reader.session(environment(
        {QStringLiteral("XDG_SESSION_ID=3"), QStringLiteral("SSH_CONNECTION=10.0.0.2 5 10.0.0.1 22")}));
    QVERIFY(overSsh.remote);
    // Here the environment says nothing of SSH, and REMOTE=1 in the session's file decides.
    const LoginSession remote = reader.session(environment({QStringLiteral("XDG_SESSION_ID=7")}));
    QVERIFY(remote.known && !remote.active && remote.remote);
    // No id, an id that contains a path and an id without a file all give an unknown session, not
    // an error.
    QVERIFY(!reader.session(environment({})).known);
    QVERIFY(!reader.session(environment({QStringLiteral("XDG_SESSION_ID=../3")})).known);
    QVERIFY(!reader.session(environment({QStringLiteral("XDG_SESSION_ID=9")})).known);
}

QTEST_GUILESS_MAIN(NodeFactsReaderTest)
#include "nodefactsreadertest.moc"
