#include "hid/linux/nodefactsreader.h"

#include "hid/hidregistry.h"
#include "hid/linux/reportdescriptor.h"
#include "hid/linux/udevhidrawenumerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

// sysfs attributes are a page at most; a report descriptor is 4096 bytes at most.
constexpr qint64 AttributeLimit = 4096;
// Far beyond any list a device node is given, and small enough to read whatever a file claims.
constexpr ssize_t AclLimit = 64 * 1024;

QByteArray readAttribute(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(AttributeLimit);
}

QString readText(const QString& path) {
    return QString::fromUtf8(readAttribute(path)).trimmed();
}

QHash<QString, QString> readUevent(const QString& path) {
    QHash<QString, QString> values;
    for (const QString& line : readText(path).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1));
    }
    return values;
}

// The interface from the USB interface above the HID device, or from the end of HID_PHYS ("…/input1").
int interfaceNumber(const QString& hidFolder, const QString& phys) {
    bool ok = false;
    const int number = readText(hidFolder + QStringLiteral("/../bInterfaceNumber")).toInt(&ok, 16);
    if (ok)
        return number;
    const qsizetype input = phys.lastIndexOf(QStringLiteral("/input"));
    const int fromPhys = input < 0 ? -1 : phys.mid(input + 6).toInt(&ok);
    return ok ? fromPhys : -1;
}

std::optional<PosixAcl> readAcl(const QByteArray& path) {
    const char* name = "system.posix_acl_access";
    const ssize_t size = ::getxattr(path.constData(), name, nullptr, 0);
    if (size <= 0 || size > AclLimit)
        return std::nullopt;
    QByteArray bytes(size, '\0');
    const ssize_t read = ::getxattr(path.constData(), name, bytes.data(), size_t(bytes.size()));
    if (read < 0)
        return std::nullopt;
    bytes.truncate(read);
    return PosixAcl::parse(bytes);
}

} // namespace

NodeFactsReader::NodeFactsReader() : NodeFactsReader(Roots{}) {}

NodeFactsReader::NodeFactsReader(Roots roots) : m_roots(std::move(roots)) {}

QList<NodeFacts> NodeFactsReader::nodes() const {
    QList<NodeFacts> found;
    const QDir classes(m_roots.sysfs + QStringLiteral("/class/hidraw"));
    for (const QString& name : classes.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (std::optional<NodeFacts> facts = node(name))
            found << *facts;
    }
    return found;
}

std::optional<NodeFacts> NodeFactsReader::node(const QString& name) const {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return std::nullopt;
    const QString classFolder = m_roots.sysfs + QStringLiteral("/class/hidraw/") + name;
    const QString hidFolder = QFileInfo(classFolder + QStringLiteral("/device")).canonicalFilePath();
    if (hidFolder.isEmpty())
        return std::nullopt;
    const QHash<QString, QString> uevent = readUevent(hidFolder + QStringLiteral("/uevent"));
    NodeFacts facts;
    UdevHidrawEnumerator::readHidId(uevent.value(QStringLiteral("HID_ID")), facts.info);
    if (!UdevRule::VendorIds.contains(facts.info.vendorId))
        return std::nullopt;
    facts.syspath = QFileInfo(classFolder).canonicalFilePath();
    facts.devnode = m_roots.devfs + QLatin1Char('/') + name;
    facts.info.productName = HidRegistry::normalizeProductName(UdevHidrawEnumerator::productName(
        readText(hidFolder + QStringLiteral("/../../product")), uevent.value(QStringLiteral("HID_NAME"))));
    facts.info.serialNumber = uevent.value(QStringLiteral("HID_UNIQ"));
    facts.info.interfaceNumber = interfaceNumber(hidFolder, uevent.value(QStringLiteral("HID_PHYS")));
    const ReportDescriptor descriptor =
        ReportDescriptor::parse(readAttribute(hidFolder + QStringLiteral("/report_descriptor")));
    if (descriptor.ok())
        facts.info.collections = descriptor.hidCollections();
    facts.permissions = permissions(facts.devnode);
    facts.uaccessTagged = uaccessTagged(classFolder);
    return facts;
}

std::optional<NodePermissions> NodeFactsReader::permissions(const QString& devnode) const {
    const QByteArray path = QFile::encodeName(devnode);
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return std::nullopt;
    return NodePermissions{unsigned(status.st_mode & 07777), unsigned(status.st_uid), unsigned(status.st_gid),
                           readAcl(path)};
}

bool NodeFactsReader::uaccessTagged(const QString& classFolder) const {
    // udev keeps a device's database entry under its kind and numbers: "c242:3" for character device 242:3.
    const QString numbers = readText(classFolder + QStringLiteral("/dev"));
    if (numbers.isEmpty() || numbers.contains(QLatin1Char('/')))
        return false;
    const QByteArray entry = readAttribute(m_roots.udevData + QStringLiteral("/c") + numbers);
    // G: the tags the device was ever given; Q: those of its last event.
    for (const QByteArray& line : entry.split('\n')) {
        if (line == "G:uaccess" || line == "Q:uaccess")
            return true;
    }
    return false;
}

QString NodeFactsReader::installedRule() const {
    for (const QString& folder : m_roots.ruleFolders) {
        const QFileInfo rule(folder + QLatin1Char('/') + UdevRule::FileName);
        if (!rule.exists())
            continue;
        // A rule of the same name in an earlier folder hides the later ones, also when it masks them.
        return rule.canonicalFilePath() == QStringLiteral("/dev/null") || rule.size() == 0 ? QString()
                                                                                           : rule.filePath();
    }
    return {};
}
