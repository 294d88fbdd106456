#pragma once

#include <QString>

// A model the program knows: the text that picks it from a product name, the name it is shown by, and its
// description file's name without extension.
struct ModelEntry {
    QString id;
    QString displayName;
    QString configFile;
    friend bool operator==(const ModelEntry&, const ModelEntry&) = default;
};
