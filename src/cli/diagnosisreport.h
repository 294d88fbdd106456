#pragma once

#include "cli/commandoutput.h"
#include "cli/devicefacts.h"
#include "cli/machinefacts.h"
#include "hid/diagnosis/nodediagnosis.h"
#include "keys/translate.h"

#include <QList>

#include <optional>

// What diagnose prints: a block per node with its facts, verdict and what the mouse answered, each problem
// followed by its mending step, and a summary line; with --json the same facts as an object. It exits with
// NoDevice when no node can be used.
class DiagnosisReport {
public:
    struct Node {
        NodeFacts facts;
        NodeVerdict verdict;
        std::optional<DeviceFacts> readings; // for a usable node the mouse answered through
    };

    DiagnosisReport(SystemFacts system, QList<Node> nodes, Translate english);

    CommandOutput render() const;

private:
    QString problemText(const AccessProblem& problem) const;
    QString mendText(const AccessProblem& problem) const;
    QString nodeText(const Node& node) const;
    QJsonObject nodeJson(const Node& node) const;
    QString summary() const;
    int usableCount() const;

    SystemFacts m_system;
    QList<Node> m_nodes;
    Translate m_english;
};
