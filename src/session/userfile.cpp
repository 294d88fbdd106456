#include "session/userfile.h"

#include "session/regularfile.h"

std::variant<QByteArray, QString> UserFile::read(const QString& path, qint64 limit) {
    auto content = RegularFile::read(path, limit);
    if (const auto* reason = std::get_if<QString>(&content))
        return QStringLiteral("cannot read %1: %2").arg(path, *reason);
    return content;
}

std::optional<QString> UserFile::write(const QString& path, const QByteArray& content) {
    if (const std::optional<QString> reason = RegularFile::write(path, content))
        return QStringLiteral("cannot write %1: %2").arg(path, *reason);
    return std::nullopt;
}
