#include "session/foreground/linux/procreader.h"

#include <QByteArray>
#include <QFile>

#include <unistd.h>

namespace {

// The kernel's mark on the link of an executable replaced or removed while it runs, as a game's update does.
constexpr QLatin1StringView DeletedMark(" (deleted)");

} // namespace

ProcReader::ProcReader(QString root) : m_root(std::move(root)) {}

QString ProcReader::comm(qint64 pid) const {
    if (pid <= 0)
        return {};
    QFile file(processPath(pid, "comm"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // comm is at most 16 bytes with its newline; a larger read guards against a fake folder only.
    return QString::fromUtf8(file.read(64)).section(QLatin1Char('\n'), 0, 0);
}

QString ProcReader::executable(qint64 pid) const {
    if (pid <= 0)
        return {};
    // readlink, not QFileInfo: the target of /proc/<pid>/exe need not exist any more, and must not be
    // resolved further.
    const QByteArray link = QFile::encodeName(processPath(pid, "exe"));
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(link.constData(), target.data(), target.size());
    if (length <= 0)
        return {};
    target.truncate(length);
    QString path = QFile::decodeName(target);
    if (path.endsWith(DeletedMark))
        path.chop(DeletedMark.size());
    return path.section(QLatin1Char('/'), -1);
}

void ProcReader::addProcessNames(ForegroundProgram& program) const {
    program.comm = comm(program.pid);
    program.executable = executable(program.pid);
}

QString ProcReader::processPath(qint64 pid, const char* entry) const {
    return m_root + QLatin1Char('/') + QString::number(pid) + QLatin1Char('/') + QLatin1String(entry);
}
