#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Readers that take a path get the fuzzer's bytes through one file in a folder made once per process:
// a folder per input would cost more than the reader itself.
inline QString fuzzFilePath(const QString& name) {
    static const QTemporaryDir folder;
    return folder.filePath(name);
}

// Replaces the file's content with the bytes; false when the file cannot be written.
inline bool writeFuzzFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
