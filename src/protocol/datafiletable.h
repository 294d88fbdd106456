#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The embedded data files that may be loaded by relative name ("./keys.json").
class DataFileTable {
public:
    static const QStringList& dataFileTable();
    // The file's bytes; nothing for a name the table does not hold or a file that cannot be read.
    static std::optional<QByteArray> read(const QString& relativeName);
};
