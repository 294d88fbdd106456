#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

// Files the user names: on the command line, or in a file chooser. Errors are lines to show, naming the file.
class UserFile {
public:
    // At most limit + 1 bytes are read, so a caller can tell a file above its limit without reading it all.
    static std::variant<QByteArray, QString> read(const QString& path, qint64 limit);
    // Replaces the file whole or leaves it as it was; the error, or nothing.
    static std::optional<QString> write(const QString& path, const QByteArray& content);
};
