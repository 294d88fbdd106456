#include "hid/linux/hidrawaccess.h"

#include "hid/diagnosis/nodediagnosis.h"
#include "hid/hiddevicechooser.h"
#include "hid/linux/grantstore.h"
#include "hid/linux/nodefactsreader.h"
#include "hid/linux/usersessionreader.h"

#include <QCoro/QCoroTask>
#include <QFileInfo>
#include <QPointer>
#include <QProcessEnvironment>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

HidrawAccess::Platform HidrawAccess::Platform::system() {
    return {
        [](const QString& devnode) {
            return ::open(devnode.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        },
        [](const QString& devnode) { return ::access(devnode.toLocal8Bit().constData(), R_OK | W_OK) == 0; },
        [](const QString& syspath) -> std::optional<AccessProblem> {
            const NodeFactsReader reader;
            const std::optional<NodeFacts> node = reader.node(QFileInfo(syspath).fileName());
            if (!node)
                return std::nullopt;
            const SystemFacts system{UserSessionReader::currentUser(),
                                     UserSessionReader().session(QProcessEnvironment::systemEnvironment()),
                                     reader.installedRule()};
            return NodeDiagnosis::judge(*node, system).blocking();
        }};
}

HidrawAccess::HidrawAccess(std::unique_ptr<HidrawEnumerator> enumerator, const MonotonicClock& clock,
                           std::unique_ptr<GrantStore> grants, Platform platform, QObject* parent)
    : HidAccess(parent), m_enumerator(std::move(enumerator)), m_clock(clock), m_grants(std::move(grants)),
      m_platform(std::move(platform)) {
    connect(m_enumerator.get(), &HidrawEnumerator::nodeAdded, this, &HidrawAccess::add);
    connect(m_enumerator.get(), &HidrawEnumerator::nodeRemoved, this, &HidrawAccess::remove);
    for (const HidrawNode& node : m_enumerator->enumerate())
        add(node);
}

HidrawAccess::~HidrawAccess() {
    // The devices' I/O threads end here, before the application object goes.
    qDeleteAll(std::exchange(m_devices, {}));
}

bool HidrawAccess::isGranted(const HidrawDevice* device) const {
    return m_grants ? m_grants->isGranted(device->info()) : m_platform.mayOpen(device->devnode());
}

bool HidrawAccess::matches(const HidDevice* device, const QList<HidFilter>& filters) {
    if (filters.isEmpty())
        return true;
    const auto& collections = device->info().collections;
    return collections && std::any_of(collections->begin(), collections->end(),
                                      [&filters](const HidCollection& c) { return filters.contains(c); });
}

void HidrawAccess::add(const HidrawNode& node) {
    remove(node.syspath);
    auto* device = new HidrawDevice(node, m_platform.openNode, m_clock, this);
    m_devices.append(device);
    connect(device, &HidrawDevice::vanished, this, [this, syspath = node.syspath] { remove(syspath); });
    if (isGranted(device))
        emit deviceConnected(device);
}

void HidrawAccess::remove(const QString& syspath) {
    const auto it = std::find_if(m_devices.begin(), m_devices.end(),
                                 [&syspath](const HidrawDevice* d) { return d->syspath() == syspath; });
    if (it == m_devices.end())
        return;
    HidrawDevice* device = *it;
    m_devices.erase(it);
    device->detach();
    if (isGranted(device))
        emit deviceDisconnected(device);
    device->deleteLater();
}

QCoro::Task<std::optional<HidAccess::DeviceList>> HidrawAccess::getDevices() {
    DeviceList granted;
    for (HidrawDevice* device : std::as_const(m_devices)) {
        if (isGranted(device))
            granted << device;
    }
    co_return granted;
}

QCoro::Task<std::optional<HidAccess::DeviceList>> HidrawAccess::requestDevice(QList<HidFilter> filters,
                                                                              bool userAction) {
    HidDeviceChooser* chooser = this->chooser();
    if (!userAction || !chooser)
        co_return std::nullopt;
    QList<HidDeviceChooser::Candidate> candidates;
    QList<QPointer<HidDevice>> offered;
    for (HidrawDevice* device : std::as_const(m_devices)) {
        if (!matches(device, filters))
            continue;
        const bool accessible = m_platform.mayOpen(device->devnode());
        const bool told = !accessible && m_platform.whyClosed;
        candidates << HidDeviceChooser::Candidate{
            device, accessible, told ? m_platform.whyClosed(device->syspath()) : std::nullopt};
        offered << device;
    }
    const QList<HidDevice*> chosen = co_await chooser->choose(candidates);
    DeviceList granted;
    // Devices unplugged while the user chose are gone from the offer.
    for (const QPointer<HidDevice>& device : offered) {
        if (!device || !chosen.contains(device.data()))
            continue;
        if (m_grants)
            m_grants->grant(device->info());
        granted << device.data();
    }
    co_return granted;
}
