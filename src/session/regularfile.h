#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

// Reading and replacing the files the user's data lives in or travels through. Only regular files are read
// or replaced: opening a FIFO for reading blocks until someone writes to it, and replacing a device node, a
// socket or a folder by a file would destroy what stood there. Links are followed, so a linked file stays a
// link and its target is replaced. Errors are reasons without the path, for callers to place in a sentence.
class RegularFile {
public:
    // Why the path cannot be read or replaced as a regular file; nothing when it is one or does not exist.
    static std::optional<QString> kindProblem(const QString& path);

    // With a limit, at most limit + 1 bytes are read, so a caller can tell a file above its limit without
    // reading it all.
    static std::variant<QByteArray, QString> read(const QString& path, std::optional<qint64> limit);

    // Replaces the file whole, keeping its permissions, or leaves it as it was and answers why.
    static std::optional<QString> write(const QString& path, const QByteArray& content);

    // The path, or the path with "-2", "-3", … after it: the first that names nothing yet, not even a
    // dangling link.
    static QString unusedPath(const QString& path);

    // The path a chain of links ends at; the path itself when it is no link.
    static QString resolved(const QString& path);
};
