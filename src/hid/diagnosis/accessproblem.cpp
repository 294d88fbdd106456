#include "hid/diagnosis/accessproblem.h"

bool AccessProblem::blocksUse() const {
    return kind != Kind::NotGranted && kind != Kind::LockHeld;
}

QString AccessProblem::name() const {
    switch (kind) {
    case Kind::RuleMissing:
        return QStringLiteral("ruleMissing");
    case Kind::RuleNotApplied:
        return QStringLiteral("ruleNotApplied");
    case Kind::RemoteSession:
        return QStringLiteral("remoteSession");
    case Kind::NoSession:
        return QStringLiteral("noSession");
    case Kind::InactiveSession:
        return QStringLiteral("inactiveSession");
    case Kind::AclMissing:
        return QStringLiteral("aclMissing");
    case Kind::NoNode:
        return QStringLiteral("noNode");
    case Kind::NotGranted:
        return QStringLiteral("notGranted");
    case Kind::LockHeld:
        break;
    }
    return QStringLiteral("lockHeld");
}

QString AccessProblem::textKey() const {
    QString key = name();
    key[0] = key.at(0).toUpper();
    return QStringLiteral("diagnose") + key;
}

QString AccessProblem::mendKey() const {
    return textKey() + QStringLiteral("Mend");
}
