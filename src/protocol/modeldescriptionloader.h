#pragma once

#include "protocol/datafiletable.h"
#include "protocol/modeldescription.h"
#include "protocol/modelentry.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

// Loads a model's description file anew on every call; nothing is cached.
class ModelDescriptionLoader {
public:
    // The bytes of a data file by relative name, or nothing when there is no such file.
    using FileSource = std::function<std::optional<QByteArray>(const QString& relativeName)>;

    // The description, or the failure (also logged): no such data file, an empty file or object ("Invalid
    // config file format for " and the display name), or text that is not a description of the expected
    // shape (the same, followed by what is wrong).
    static std::variant<ModelDescription, QString> load(const ModelEntry& model,
                                                        const FileSource& files = &DataFileTable::read);
};
