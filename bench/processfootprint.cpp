#include "processfootprint.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

std::optional<long> ProcessFootprint::residentKib() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Pages: total size, then resident.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    bool isNumber = false;
    const long pages = fields.value(1).toLong(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return pages * (sysconf(_SC_PAGESIZE) / 1024);
}

std::optional<int> ProcessFootprint::openDescriptors() {
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    if (!descriptors.exists())
        return std::nullopt;
    // The listing opens a descriptor of its own while it reads, which the count leaves out.
    return int(descriptors.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size()) - 1;
}
