#include "hid/diagnosis/nodediagnosis.h"

#include "hid/diagnosis/udevrule.h"
#include "hid/hidregistry.h"

#include <algorithm>

namespace {

AccessProblem problem(AccessProblem::Kind kind, const NodeFacts& node, QString command = {}) {
    return {kind,
            std::move(command),
            {{QStringLiteral("product"), node.info.productName}, {QStringLiteral("devnode"), node.devnode}}};
}

} // namespace

std::optional<AccessProblem> NodeVerdict::blocking() const {
    const auto found =
        std::find_if(problems.begin(), problems.end(), [](const AccessProblem& p) { return p.blocksUse(); });
    return found == problems.end() ? std::nullopt : std::optional(*found);
}

bool NodeDiagnosis::usedByProgram(const HidDeviceInfo& info) {
    return info.collections && info.collections->contains(HidRegistry::CommandInterface);
}

NodeVerdict NodeDiagnosis::judge(const NodeFacts& node, const SystemFacts& system) {
    NodeVerdict verdict;
    verdict.used = usedByProgram(node.info);
    verdict.openable = node.permissions && node.permissions->allowReadWrite(system.user);
    // The other interfaces are the system's (pointer, keyboard): what keeps them closed does not matter here.
    if (!verdict.used)
        return verdict;
    if (!node.permissions)
        verdict.problems << problem(AccessProblem::Kind::NoNode, node);
    else if (!verdict.openable)
        verdict.problems << whyClosed(node, system);
    if (node.granted == false)
        verdict.problems << problem(AccessProblem::Kind::NotGranted, node);
    if (node.lockHolder) {
        AccessProblem held = problem(AccessProblem::Kind::LockHeld, node);
        held.values.insert(QStringLiteral("pid"), QString::number(node.lockHolder->pid));
        held.values.insert(QStringLiteral("program"), node.lockHolder->program.isEmpty()
                                                          ? QStringLiteral("?")
                                                          : node.lockHolder->program);
        verdict.problems << held;
    }
    return verdict;
}

AccessProblem NodeDiagnosis::whyClosed(const NodeFacts& node, const SystemFacts& system) {
    using Kind = AccessProblem::Kind;
    if (system.installedRule.isEmpty()) {
        AccessProblem missing = problem(Kind::RuleMissing, node, UdevRule::installCommand());
        missing.values.insert(QStringLiteral("file"), UdevRule::FileName);
        return missing;
    }
    if (!node.uaccessTagged)
        return problem(Kind::RuleNotApplied, node, UdevRule::applyCommand());
    // The tag gives access to the user of the active local session at the seat, and to nobody else.
    const LoginSession& session = system.session;
    if (session.remote)
        return problem(Kind::RemoteSession, node);
    if (!session.known)
        return problem(Kind::NoSession, node);
    if (!session.active) {
        AccessProblem inactive =
            problem(Kind::InactiveSession, node, QStringLiteral("loginctl activate ") + session.id);
        inactive.values.insert(QStringLiteral("session"), session.id);
        return inactive;
    }
    return problem(Kind::AclMissing, node);
}
