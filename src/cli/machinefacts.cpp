/*
 * Supplies the facts of the machine, either from the real computer or made up from the devices on
 * a virtual bus. system() reads nothing itself but returns a function that reads afresh at each
 * call.
 */
#include "cli/machinefacts.h"

#include "hid/linux/nodefactsreader.h"
#include "hid/linux/usersessionreader.h"

#include <QProcessEnvironment>

namespace MachineFactsSources {

MachineFactsSource system() {
    return [](const QList<HidDeviceEntry>&) {
        const NodeFactsReader nodes;
        const UserSessionReader session;
        return MachineFacts{SystemFacts{UserSessionReader::currentUser(),
                                        session.session(QProcessEnvironment::systemEnvironment()),
                                        nodes.installedRule()},
                            nodes.nodes()};
    };
}

MachineFacts ofVirtualBus(const QList<HidDeviceEntry>& present) {
    MachineFacts machine{SystemFacts{UserSessionReader::currentUser(), {}, QStringLiteral("(a virtual bus)")},
                         {}};
    for (const HidDeviceEntry& entry : present) {
        // An entry without a device has no identity or info to describe.
        if (!entry.device)
            continue;
        NodeFacts node;
        node.syspath = entry.device->sharedIdentity();
        node.devnode = QStringLiteral("(virtual)");
        node.info = entry.device->info();
        // The entry's product name replaces the one in the device's info.
        node.info.productName = entry.productName;
        // 0666 lets owner, group and others read and write.
        node.permissions = NodePermissions{0666, 0, 0, std::nullopt};
        node.uaccessTagged = true;
        machine.nodes << node;
    }
    return machine;
}

} // namespace MachineFactsSources
