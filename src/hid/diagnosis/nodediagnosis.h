#pragma once

#include "hid/diagnosis/accessproblem.h"
#include "hid/diagnosis/diagnosisfacts.h"

#include <QList>

#include <optional>

// What a diagnosis says of one node.
struct NodeVerdict {
    bool used = false;             // the mouse's command interface, the one the program talks through
    bool openable = false;         // this user may open it for reading and writing
    QList<AccessProblem> problems; // in the order to mend them; only for a node the program uses

    bool usable() const { return used && openable; }
    // The problem that keeps the node closed; nullopt when nothing does.
    std::optional<AccessProblem> blocking() const;
};

// Judges a node from its facts: whether the user may open it and, where not, the one reason to mend first,
// then what else stands in the way of the configurator.
class NodeDiagnosis {
public:
    static NodeVerdict judge(const NodeFacts& node, const SystemFacts& system);
    static bool usedByProgram(const HidDeviceInfo& info);

private:
    // Why the user may not open a node that is there.
    static AccessProblem whyClosed(const NodeFacts& node, const SystemFacts& system);
};
