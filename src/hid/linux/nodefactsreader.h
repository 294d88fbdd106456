#pragma once

#include "hid/diagnosis/diagnosisfacts.h"
#include "hid/diagnosis/udevrule.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The facts of the hidraw nodes of the vendors the project's rule covers, read where the kernel and udev
// keep them: sysfs for what a node is, the device folder for its owner, mode and access list, udev's
// database for the tags its rules gave it, udev's rule folders for the project's rule. Each root can be a
// folder laid out like the system's, which is how tests make a machine of their own.
class NodeFactsReader {
public:
    struct Roots {
        QString sysfs = QStringLiteral("/sys");
        QString devfs = QStringLiteral("/dev");
        QString udevData = QStringLiteral("/run/udev/data");
        QStringList ruleFolders = UdevRule::folders();
    };

    // The system's own folders.
    NodeFactsReader();
    explicit NodeFactsReader(Roots roots);

    // Ordered by name; the grant and the lock are not the system's to tell and stay unknown.
    QList<NodeFacts> nodes() const;
    // One node by its name ("hidraw3"); nullopt for none, or one of another vendor.
    std::optional<NodeFacts> node(const QString& name) const;
    // Where udev reads the project's rule from; empty when from nowhere (missing, or masked by a link
    // to /dev/null).
    QString installedRule() const;

private:
    std::optional<NodePermissions> permissions(const QString& devnode) const;
    bool uaccessTagged(const QString& classFolder) const;

    Roots m_roots;
};
