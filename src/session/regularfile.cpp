#include "session/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// As many links as the system itself follows before it gives up on a loop.
constexpr int MaxLinkDepth = 40;

} // namespace

std::optional<QString> RegularFile::kindProblem(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return std::nullopt;
    if (info.isDir())
        return QStringLiteral("it is a folder");
    return QStringLiteral("it is not a regular file");
}

std::variant<QByteArray, QString> RegularFile::read(const QString& path, std::optional<qint64> limit) {
    if (const std::optional<QString> problem = kindProblem(path))
        return *problem;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray bytes = limit ? file.read(*limit + 1) : file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return bytes;
}

std::optional<QString> RegularFile::write(const QString& path, const QByteArray& content) {
    if (const std::optional<QString> problem = kindProblem(path))
        return problem;
    // QSaveFile writes beside the link's target and renames over it, copying the old file's permissions.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Qt 6.4's commit() renames the new file into place even when writing out its buffer failed (a full
    // disk, a size limit), which would leave the file empty: the flush is checked first.
    if (file.write(content) != content.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

QString RegularFile::unusedPath(const QString& path) {
    QString candidate = path;
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = path + QLatin1Char('-') + QString::number(n);
    return candidate;
}

QString RegularFile::resolved(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < MaxLinkDepth && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}
